#include "run/AddCoins.h"

#include "core/CoinBalance.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"

namespace {
constexpr int kRewardCoins = 1000;
}  // namespace

void AddCoins::onTap() {
  GoogleAdMobController_Single* ads = GoogleAdMobController_Single::instance.get();
  if (!ads) return;
  // The store, not this button: the reward may come after the button has gone.
  velmora::PrefsStore& prefs = app().prefs();
  ads->ShowRewarded([&prefs] { CoinBalance::add(prefs, kRewardCoins); });
}
