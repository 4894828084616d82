#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/services/AdObjects.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Device.h"
#include "platform/services/Event.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The one owner of every ad of the ads SDK. Callers test `instance` before calling.
//
// It only decides whether an ad may be requested or shown right now (network, ad
// removal, ad loaded); when an ad is due is the caller's business. It lives on an object
// kept across scene loads, and the newest controller wins: a later one destroys the
// earlier component and takes `instance` over.
class GoogleAdMobController_Single : public velmora::GameComponent {
 public:
  enum class AppState { Background, Foreground };

  static velmora::Ref<GoogleAdMobController_Single> instance;
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

  // Scene values: the ad units of this deployment and where the two small banners sit.
  std::string interstitialAd_ID;
  std::string _rewarded_VideoAd_ID;
  std::string _rewarded_interstitialAd_ID;
  std::string rectBannerAd_ID;
  std::string Right_bannerAd_ID;
  velmora::AdPosition Right_BannerPosition = velmora::AdPosition::TopRight;
  std::string Left_bannerAd_ID;
  velmora::AdPosition Left_BannerPosition = velmora::AdPosition::TopLeft;
  std::string appOpenAd_ID;

  // For listeners the scene binds; nothing in the game needs one.
  velmora::EventSource<> OnAdLoadedEvent;
  velmora::EventSource<> OnAdFailedToLoadEvent;
  velmora::EventSource<> OnAdOpeningEvent;
  velmora::EventSource<> OnAdClosedEvent;

  void awake() override;
  void start() override;

  // Interstitial.
  void ShowInterstitialAd();
  void Request_Interstitials();
  void RequestAndLoadInterstitialAd();

  // Rewarded. `rewardCallback` runs once per shown video, when the player has earned it.
  void ShowRewarded(std::function<void()> rewardCallback);
  void ShowRewardedAd();
  void Request_RewardedAds();
  void RequestAndLoadRewardedAd();

  // Rewarded interstitial.
  void ShowRewardedInterstitialAd();
  void ShowRewardedInterstitialAd(std::function<void(const velmora::Reward&)> rewardCallback);
  void RequestAndLoadRewardedInterstitialAd();

  // App-open.
  void ShowAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void DestroyAppOpenAd();
  void RequestAndLoadAppOpenAd();

  // Banners.
  void Right_ShowBannerAd();
  void Left_ShowBannerAd();
  void Right_HideBanner();
  void Left_HideBanner();
  void Right_DestroyBannerAd();
  void Left_DestroyBannerAd();
  void Right_Request_Banners();
  void Left_Request_Banners();
  void Right_RequestBannerAd();
  void Left_RequestBannerAd();
  void Show_Rect_BannerAd();
  void Hide_Rect_BannerAd();
  void RequestRect_BannerAd();

  void OpenAdInspector();
  void OnAppStateChanged(AppState state);
  void PrintStatus(std::string_view message);

 private:
  // The lines one ad kind writes about itself; empty where the kind has no such event.
  struct AdLogTexts {
    std::string_view loaded;
    std::string_view loadFailedWithError;
    std::string_view loadFailed;
    std::string_view opening;
    std::string_view closed;
    std::string_view showFailedWithError;
    std::string_view impression;
    std::string_view click;
    std::string_view paid;
  };
  using Handler = void (GoogleAdMobController_Single::*)();
  // What one ad's show-side handlers need: its lines and what runs after its close. One
  // constant per kind, so a handler holds only a pointer to it and the controller (small
  // enough to live inside the handler's function object, no heap for a fresh ad).
  struct ShowHandlers {
    const AdLogTexts* texts;
    Handler afterClose;
  };

  static constexpr std::string_view kNoAds = "noads";
  static constexpr std::string_view kRemoveAds = "RemoveAds";
  static constexpr std::string_view kRewardCount = "CC";

  static const AdLogTexts kBannerTexts;
  static const AdLogTexts kInterstitialTexts;
  static const AdLogTexts kRewardedTexts;
  static const AdLogTexts kRewardedInterstitialTexts;
  static const AdLogTexts kAppOpenTexts;

  static const ShowHandlers kInterstitialShow;
  static const ShowHandlers kAppOpenShow;
  static const ShowHandlers kRewardedShow;
  static const ShowHandlers kRewardedInterstitialShow;
  static const ShowHandlers kRightBannerShow;
  static const ShowHandlers kLeftBannerShow;
  static const ShowHandlers kRectBannerShow;

  bool networkReachable() const;
  // Network up and no ad removal of any kind: banners and interstitials.
  bool adsAllowed() const;

  // Subscribes the show-side handlers (opened, closed, failed to show, impression, click,
  // paid); `show.afterClose` runs after the closed handler's own work.
  void subscribeShowHandlers(velmora::AdEvents& ad, const ShowHandlers& show);
  // Logs the outcome of a full-screen load; true when an ad came.
  bool loadSucceeded(bool gotAd, const std::optional<velmora::AdError>& error, const AdLogTexts& texts);
  // Replaces a banner view with a fresh one with its handlers; the caller loads it.
  std::shared_ptr<velmora::BannerView> requestBanner(std::shared_ptr<velmora::BannerView>& view,
                                                     const std::string& unit, velmora::AdSize size,
                                                     velmora::AdPosition position, const ShowHandlers& show);
  void showBanner(const std::shared_ptr<velmora::BannerView>& view, std::string_view foundLine, Handler requestBanners);

  std::shared_ptr<velmora::BannerView> Right_bannerView;
  std::shared_ptr<velmora::BannerView> Left_bannerView;
  std::shared_ptr<velmora::BannerView> bannerViewRect;
  std::shared_ptr<velmora::InterstitialAd> interstitialAd;
  std::shared_ptr<velmora::RewardedAd> rewardedAd;
  std::shared_ptr<velmora::RewardedInterstitialAd> rewardedInterstitialAd;
  std::shared_ptr<velmora::AppOpenAd> appOpenAd;
  velmora::LocalDateTime appOpenExpireTime{};
};
