#pragma once

#include "platform/services/AdObjects.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Callback.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora {

// The mobile ads SDK. Loads are static operations that hand the loaded ad object (or a
// load error) to their completion; the game holds the objects it got.
//
// A completion may receive neither an ad nor an error; the game treats that as a failed
// load without a message.
//
// Trace: every call and every event is one `ads` event
//   {"call": <operation>, "kind", "unit", "detail"}   operations: "setRaiseEventsOnMainThread",
//       "initialize", "openAdInspector", "create", "load", "show", "hide", "destroy"
//   {"event": <event>, "kind", "unit", "detail"}      events: "initialized", "inspectorClosed",
//       "loaded", "loadFailed", "opened", "impression", "clicked", "reward", "closed",
//       "showFailed", "paid"
// "kind" is an adKindName ("" for calls on the SDK itself), "unit" the ad unit id, and
// "detail" a short text: the request ("plain request"), the error message, the reward
// ("<type> <amount>"), the paid value ("<currency> <value>"), the banner size and
// position ("320x50 bottom").
class AdsSdk {
 public:
  template <class Ad>
  using LoadCallback = Callback<void(std::shared_ptr<Ad> ad, const std::optional<AdError>& error)>;

  virtual ~AdsSdk() = default;

  // Asks the SDK to raise every ad event on the game's main thread. Set before initialize.
  virtual void setRaiseEventsOnMainThread(bool onMainThread) = 0;
  virtual void initialize(Callback<void()> done) = 0;

  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;

  virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                LoadCallback<InterstitialAd> done) = 0;
  virtual void loadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done) = 0;
  virtual void loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                        LoadCallback<RewardedInterstitialAd> done) = 0;
  virtual void loadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done) = 0;

  // The inspector screen; the completion gets an error when it could not open.
  virtual void openAdInspector(Callback<void(const std::optional<AdError>& error)> done) = 0;
};

}  // namespace velmora
