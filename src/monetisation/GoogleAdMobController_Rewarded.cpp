// The controller's rewarded and rewarded-interstitial ads.
#include "monetisation/GoogleAdMobController_Single.h"

#include "core/CoinBalance.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"

#include <fmt/format.h>

#include <utility>

// Loads rewarded videos and rewarded interstitials, shows them and passes on what the player
// earned. Paying shows wrap their reward in payOnce, so a repeated delivery from the SDK pays
// nothing more. The two kinds renew differently: a rewarded video is requested again when it
// closes or when a show finds none, while a rewarded interstitial is requested again only by the
// show that takes a callback.
const GoogleAdMobController_Single::AdLogTexts GoogleAdMobController_Single::kRewardedTexts{
    .loaded = "Rewarded ad loaded.",
    .loadFailedWithError = "Rewarded ad failed to load with error: ",
    .loadFailed = "Rewarded ad failed to load.",
    .opening = "Rewarded ad opening.",
    .closed = "Rewarded ad closed.",
    .showFailedWithError = "Rewarded ad failed to show with error: ",
    .impression = "Rewarded ad recorded an impression.",
    .click = "Rewarded ad recorded a click.",
    .paid = "Rewarded ad received a paid event.",
};

const GoogleAdMobController_Single::AdLogTexts GoogleAdMobController_Single::kRewardedInterstitialTexts{
    .loaded = "Rewarded interstitial ad loaded.",
    .loadFailedWithError = "Rewarded interstitial ad failed to load with error: ",
    .loadFailed = "Rewarded interstitial ad failed to load.",
    .opening = "Rewarded interstitial ad opening.",
    .closed = "Rewarded interstitial ad closed.",
    .showFailedWithError = "Rewarded interstitial ad failed to show with error: ",
    .impression = "Rewarded interstitial ad recorded an impression.",
    .click = "Rewarded interstitial ad recorded a click.",
    .paid = "Rewarded interstitial ad received a paid event.",
};

const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kRewardedShow{
    &kRewardedTexts, &GoogleAdMobController_Single::Request_RewardedAds};
// No request follows the close of this kind; the overload with a callback starts the next load
// itself.
const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kRewardedInterstitialShow{
    &kRewardedInterstitialTexts, nullptr};

namespace {

// The SDK may deliver the reward before or after the close, and the save-me continues a
// run from it: whatever the SDK does, one shown video pays once.
template <class... Args>
auto payOnce(std::function<void(Args...)> pay) {
  // The callback sits behind a shared pointer because the SDK's handler may be copied: every copy
  // then sees the same spent or unspent state.
  return [pay = std::make_shared<std::function<void(Args...)>>(std::move(pay))](Args... args) {
    // The callback is taken out before it runs, so a second delivery, even one arriving during the
    // call, finds it empty. An empty callback passed in is skipped the same way.
    if (auto once = std::exchange(*pay, nullptr)) once(std::forward<Args>(args)...);
  };
}

}  // namespace

// ---- rewarded -------------------------------------------------------------------------------

void GoogleAdMobController_Single::ShowRewarded(std::function<void()> rewardCallback) {
  // With no ad held, the callback is dropped and never runs, and the caller isn't told. The load
  // started here serves a later call.
  if (!rewardedAd) {
    engine().log().error("Rewarded ad is not ready yet.");
    Request_RewardedAds();
    return;
  }
  auto pay = payOnce(std::function<void()>(std::move(rewardCallback)));
  // The SDK's reward amount is ignored; the caller's callback alone decides what is paid.
  rewardedAd->show({this, [pay](const velmora::Reward&) mutable { pay(); }});
}

void GoogleAdMobController_Single::ShowRewardedAd() {
  // Rewarded videos stay on offer with ad removal: the player asks for them.
  if (!networkReachable() || app().prefs().getInt(kRemoveAds) == 1) return;
  if (!rewardedAd) {
    engine().log().error("Rewarded ad is not ready yet.");
    Request_RewardedAds();
    return;
  }
  // The lambda is wrapped in std::function explicitly because payOnce deduces its argument types
  // from one and can't do so from a bare lambda.
  auto pay = payOnce(std::function<void(const velmora::Reward&)>([this](const velmora::Reward& reward) {
    PrintStatus(fmt::format("Rewarded ad granted a reward: {}", reward.amount));
    // The grant is fixed: a reward of 10 from the SDK is logged as 10, but the balance still grows
    // by 150.
    Balance::add(app().prefs(), kRewardCount, 150);
  }));
  rewardedAd->show({this, [pay](const velmora::Reward& reward) mutable { pay(reward); }});
}

void GoogleAdMobController_Single::Request_RewardedAds() {
  // Also runs after each close. The ad just shown should no longer be showable, so the check lets
  // the next load through, while an unused ad is kept.
  if (rewardedAd && rewardedAd->canShow()) return;
  engine().log().error("Request_rewardedAd");
  RequestAndLoadRewardedAd();
}

// The previous ad is left alone: a reward the SDK delivers after the close still reaches
// the video that was shown.
void GoogleAdMobController_Single::RequestAndLoadRewardedAd() {
  PrintStatus("Requesting Rewarded ad.");
  app().services().ads.loadRewarded(
      _rewarded_VideoAd_ID, velmora::AdRequest{},
      {this, [this](std::shared_ptr<velmora::RewardedAd> ad, const std::optional<velmora::AdError>& error) {
         // On failure the field is left as it was, so an earlier ad stays in place.
         if (!loadSucceeded(ad != nullptr, error, kRewardedTexts)) return;
         rewardedAd = std::move(ad);
         subscribeShowHandlers(*rewardedAd, kRewardedShow);
       }});
}

// ---- rewarded interstitial ------------------------------------------------------------------

void GoogleAdMobController_Single::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    PrintStatus("Rewarded interstitial ad is not ready yet.");
    return;
  }
  // This overload only logs the reward; nothing is paid and no new ad is requested.
  rewardedInterstitialAd->show({this, [this](const velmora::Reward& reward) {
                                  PrintStatus(fmt::format("Rewarded interstitial granded a reward: {}", reward.amount));
                                }});
}

void GoogleAdMobController_Single::ShowRewardedInterstitialAd(
    std::function<void(const velmora::Reward&)> rewardCallback) {
  // Without an ad the callback is dropped, and unlike ShowRewarded no load is started.
  if (!rewardedInterstitialAd) {
    PrintStatus("Rewarded interstitial ad is not ready yet.");
    return;
  }
  auto pay = payOnce(std::move(rewardCallback));
  rewardedInterstitialAd->show({this, [this, pay](const velmora::Reward& reward) mutable {
                                  // The log line is written for every delivery the SDK makes; only
                                  // the payment below is limited to one.
                                  PrintStatus(fmt::format("Rewarded interstitial granted a reward: {}", reward.amount));
                                  pay(reward);
                                }});
  // The next load starts right after the show call, without waiting for the close. The shown ad
  // stays in the field until its successor arrives, and it isn't destroyed here, so its reward can
  // still come through.
  RequestAndLoadRewardedInterstitialAd();
}

void GoogleAdMobController_Single::RequestAndLoadRewardedInterstitialAd() {
  PrintStatus("Requesting Rewarded Interstitial ad.");
  app().services().ads.loadRewardedInterstitial(
      _rewarded_interstitialAd_ID, velmora::AdRequest{},
      {this, [this](std::shared_ptr<velmora::RewardedInterstitialAd> ad, const std::optional<velmora::AdError>& error) {
         if (!loadSucceeded(ad != nullptr, error, kRewardedInterstitialTexts)) return;
         // Assigned before the handlers are attached, since the local pointer is empty after the
         // move.
         rewardedInterstitialAd = std::move(ad);
         subscribeShowHandlers(*rewardedInterstitialAd, kRewardedInterstitialShow);
       }});
}
