#include "monetisation/GoogleAdMobController_Single.h"

#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"

#include <fmt/format.h>

velmora::Ref<GoogleAdMobController_Single> GoogleAdMobController_Single::instance;

VELMORA_STATIC_RESET(GoogleAdMobController_Single) { GoogleAdMobController_Single::instance = nullptr; }

namespace {
constexpr std::string_view kAdsFirstCall = "ADSFirstCall";
constexpr std::string_view kFirstTimeUser = "FirstTimeUser";
constexpr std::string_view kFirstInstallEvent = "App_First_Install";
}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------

void GoogleAdMobController_Single::awake() {
  // The newest controller wins: a scene that brings its own replaces the one that came
  // before, object and all left where they are.
  if (instance && instance.get() != this) engine().destroy(*instance);
  instance = this;
  app().prefs().deleteKey(kAdsFirstCall);
  engine().dontDestroyOnLoad(sceneObject());
}

void GoogleAdMobController_Single::start() {
  velmora::Services& services = app().services();
  // Rewards and closes then arrive between frames like every other callback, so a reward
  // handler may touch the game freely.
  services.ads.setRaiseEventsOnMainThread(true);
  services.ads.initialize({this, [this] { PrintStatus("Initialization complete."); }});

  RequestAndLoadAppOpenAd();
  Request_RewardedAds();
  Request_Interstitials();

  // On a phone this completion may come on a worker thread: it only logs and switches
  // collection on, both safe there.
  services.firebase.checkAndFixDependencies({this, [this](velmora::FirebaseDependencyStatus) {
                                               engine().log().info("Firebase Initialized");
                                               app().services().firebase.setAnalyticsCollectionEnabled(true);
                                             }});
  velmora::PrefsStore& prefs = app().prefs();
  if (prefs.getInt(kFirstTimeUser) == 0) {
    services.firebase.logEvent(std::string(kFirstInstallEvent));
    prefs.setInt(kFirstTimeUser, 1);
  }
}

// ---- the gate -------------------------------------------------------------------------------

bool GoogleAdMobController_Single::networkReachable() const {
  return app().services().device.reachability() != velmora::NetworkReachability::NotReachable;
}

bool GoogleAdMobController_Single::adsAllowed() const {
  const velmora::PrefsStore& prefs = app().prefs();
  // The ad-removal purchase writes "noadsdata"; a player who paid for no ads must not get
  // banners or interstitials from this controller either.
  return networkReachable() && prefs.getInt(kNoAds) != 1 && prefs.getInt(kRemoveAds) != 1 &&
         !prefs.stringEquals(GameEnums::NoAdsDone, "true");
}

// ---- shared handlers ------------------------------------------------------------------------

void GoogleAdMobController_Single::subscribeShowHandlers(velmora::AdEvents& ad, const ShowHandlers& show) {
  const AdLogTexts& texts = *show.texts;
  ad.opened().subscribe(this, [this, &texts] {
    PrintStatus(texts.opening);
    OnAdOpeningEvent.raise();
  });
  ad.closed().subscribe(this, [this, &show] {
    PrintStatus(show.texts->closed);
    OnAdClosedEvent.raise();
    if (show.afterClose) (this->*show.afterClose)();
  });
  if (!texts.showFailedWithError.empty())
    ad.showFailed().subscribe(this, [this, &texts](const velmora::AdError& error) {
      PrintStatus(fmt::format("{}{}", texts.showFailedWithError, error.message));
    });
  ad.impression().subscribe(this, [this, &texts] { PrintStatus(texts.impression); });
  ad.clicked().subscribe(this, [this, &texts] { PrintStatus(texts.click); });
  ad.paid().subscribe(this, [this, &texts](const velmora::AdValue& value) {
    PrintStatus(fmt::format("{} (currency: {}, value: {}", texts.paid, value.currencyCode, value.value));
  });
}

bool GoogleAdMobController_Single::loadSucceeded(bool gotAd, const std::optional<velmora::AdError>& error,
                                                 const AdLogTexts& texts) {
  if (error) {
    PrintStatus(fmt::format("{}{}", texts.loadFailedWithError, error->message));
    return false;
  }
  if (!gotAd) {
    PrintStatus(texts.loadFailed);
    return false;
  }
  PrintStatus(texts.loaded);
  return true;
}

// ---- utility --------------------------------------------------------------------------------

void GoogleAdMobController_Single::OpenAdInspector() {
  PrintStatus("Opening Ad inspector.");
  app().services().ads.openAdInspector(
      {this, [this](const std::optional<velmora::AdError>& error) {
         if (error)
           PrintStatus(fmt::format("Ad inspector failed to open with error: {}", error->message));
         else
           PrintStatus("Ad inspector opened successfully.");
       }});
}

void GoogleAdMobController_Single::OnAppStateChanged(AppState state) {
  PrintStatus(fmt::format("App State is {}", state == AppState::Background ? "Background" : "Foreground"));
}

void GoogleAdMobController_Single::PrintStatus(std::string_view message) { engine().log().info("{}", message); }
