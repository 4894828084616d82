#include "menus/UnlockAll.h"

#include "core/GameEnums.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

#include <algorithm>
#include <limits>

const velmora::MethodTable& UnlockAll::callableMethods() {
  static const velmora::MethodTable t{"UnlockAll", {velmora::method("AddCoins", &UnlockAll::AddCoins)}};
  return t;
}
VELMORA_REGISTER_METHODS(UnlockAll);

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
    // A balance past half the integer range stays at the largest one instead of wrapping.
    const long long doubled = 2LL * prefs.getInt(GameEnums::totalCoinsNSR);
    prefs.setInt(GameEnums::totalCoinsNSR,
                 static_cast<int>(
                     std::clamp<long long>(doubled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    game->engine().log().info("coin video: balance doubled to {}", prefs.getInt(GameEnums::totalCoinsNSR));
  });
}
