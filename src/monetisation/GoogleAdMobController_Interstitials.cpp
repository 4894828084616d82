// The controller's interstitial and app-open ads: full-screen ads without a reward.
#include "monetisation/GoogleAdMobController_Single.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

// Loads and shows two kinds of full-screen ad, each held in one field that is filled only when a
// load succeeds. Interstitials pass the ads gate and renew themselves: a close, or a show with
// nothing ready, requests the next one. The app-open ad has no such cycle and also carries an
// expiry time, set when it arrives.
const GoogleAdMobController_Single::AdLogTexts GoogleAdMobController_Single::kInterstitialTexts{
    .loaded = "Interstitial ad 1 loaded.",
    .loadFailedWithError = "Interstitial ad 1 failed to load with error: ",
    .loadFailed = "Interstitial ad 1 failed to load.",
    .opening = "Interstitial ad 1 opening.",
    .closed = "Interstitial ad 1 closed.",
    .showFailedWithError = "Interstitial ad 1 failed to show with error: ",
    .impression = "Interstitial ad 1 recorded an impression.",
    .click = "Interstitial ad 1 recorded a click.",
    .paid = "Interstitial ad 1 received a paid event.",
};

const GoogleAdMobController_Single::AdLogTexts GoogleAdMobController_Single::kAppOpenTexts{
    .loaded = "App Open ad loaded. Please background the app and return.",
    .loadFailedWithError = "App open ad failed to load with error: ",
    .loadFailed = "App open ad failed to load.",
    .opening = "App open ad opened.",
    .closed = "App open ad closed.",
    .showFailedWithError = "App open ad failed to show with error: ",
    .impression = "App open ad recorded an impression.",
    .click = "App open ad recorded a click.",
    .paid = "App open ad received a paid event.",
};

const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kInterstitialShow{
    &kInterstitialTexts, &GoogleAdMobController_Single::Request_Interstitials};
const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kAppOpenShow{&kAppOpenTexts, nullptr};

// ---- interstitial ---------------------------------------------------------------------------

void GoogleAdMobController_Single::ShowInterstitialAd() {
  if (!adsAllowed()) return;
  if (interstitialAd && interstitialAd->canShow()) {
    interstitialAd->show();
    return;
  }
  // Nothing was ready, so this call shows no ad; the load it starts serves a later call.
  engine().log().error("loadinter");
  Request_Interstitials();
}

void GoogleAdMobController_Single::Request_Interstitials() {
  if (!adsAllowed()) return;
  // Makes the request cheap to repeat: a showable ad is kept, while one already used up falls
  // through to a new load.
  if (interstitialAd && interstitialAd->canShow()) return;
  engine().log().error("Request_Interstitials1");
  RequestAndLoadInterstitialAd();
}

void GoogleAdMobController_Single::RequestAndLoadInterstitialAd() {
  PrintStatus("Requesting Interstitial ad.");
  // The field still points to the destroyed ad until a load succeeds, so a filled field alone
  // doesn't mean a usable ad; callers test canShow too.
  if (interstitialAd) interstitialAd->destroy();
  app().services().ads.loadInterstitial(
      interstitialAd_ID, velmora::AdRequest{},
      {this, [this](std::shared_ptr<velmora::InterstitialAd> ad, const std::optional<velmora::AdError>& error) {
         if (!loadSucceeded(ad != nullptr, error, kInterstitialTexts)) return;
         // The move empties the local pointer, so the handlers are attached through the field.
         interstitialAd = std::move(ad);
         subscribeShowHandlers(*interstitialAd, kInterstitialShow);
       }});
}

// ---- app-open -------------------------------------------------------------------------------

bool GoogleAdMobController_Single::IsAppOpenAdAvailable() const {
  // The pointer is tested first, so canShow is never called on null. The time limit is exclusive:
  // an ad that arrived at 10:00 is available at 13:59 but not at 14:00.
  return appOpenAd && appOpenAd->canShow() && app().services().device.localTime() < appOpenExpireTime;
}

void GoogleAdMobController_Single::ShowAppOpenAd() {
  if (IsAppOpenAdAvailable()) appOpenAd->show();
}

void GoogleAdMobController_Single::DestroyAppOpenAd() {
  if (!appOpenAd) return;
  appOpenAd->destroy();
  // Clearing the field makes IsAppOpenAdAvailable false at once, and it stays false until another
  // load succeeds.
  appOpenAd.reset();
}

// Asked for once, at start: an expired or shown app-open ad is not replaced.
void GoogleAdMobController_Single::RequestAndLoadAppOpenAd() {
  PrintStatus("Requesting App Open ad.");
  DestroyAppOpenAd();
  app().services().ads.loadAppOpen(
      appOpenAd_ID, velmora::AdRequest{},
      {this, [this](std::shared_ptr<velmora::AppOpenAd> ad, const std::optional<velmora::AdError>& error) {
         if (!loadSucceeded(ad != nullptr, error, kAppOpenTexts)) return;
         appOpenAd = std::move(ad);
         // The four hours count from the ad's arrival, not from the request, and a failed load
         // leaves the old time unchanged.
         appOpenExpireTime = app().services().device.localTime() + APPOPEN_TIMEOUT;
         subscribeShowHandlers(*appOpenAd, kAppOpenShow);
       }});
}
