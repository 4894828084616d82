#include "menus/UnlockAll.h"

#include "core/CoinBalance.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

const velmora::MethodTable& UnlockAll::callableMethods() {
  static const velmora::MethodTable t{"UnlockAll", {velmora::method("AddCoins", &UnlockAll::AddCoins)}};
  return t;
}

void UnlockAll::AddCoins() {
  GoogleAdMobController_Single* ads = GoogleAdMobController_Single::instance.get();
  if (!ads) return;
  velmora::App* game = &app();
  ads->ShowRewarded([game] {
    // The runner doubles the balance and shows it on its try-again board; the menu has no
    // runner, and the reward is the player's all the same.
    if (PlyerMStright::mee) {
      PlyerMStright::mee->AddMoreCoins();
      return;
    }
    velmora::PrefsStore& prefs = game->prefs();
    const int doubled = CoinBalance::add(prefs, CoinBalance::get(prefs));
    game->engine().log().info("coin video: balance doubled to {}", doubled);
  });
}
