#pragma once

#include "platform/services/AdTypes.h"
#include "platform/services/Callback.h"
#include "platform/services/Event.h"

#include <string>

namespace velmora {

// The events every ad object raises, always on the main thread during a frame (see
// AdsSdk::setRaiseEventsOnMainThread). Banner views report their load through `loaded`
// and `loadFailed`; full-screen ads report it through their load completion instead and
// never raise those two.
class AdEvents {
 public:
  virtual ~AdEvents() = default;
  virtual Event<>& loaded() = 0;
  virtual Event<const AdError&>& loadFailed() = 0;
  virtual Event<>& opened() = 0;
  virtual Event<>& closed() = 0;
  virtual Event<>& impression() = 0;
  virtual Event<>& clicked() = 0;
  virtual Event<const AdError&>& showFailed() = 0;
  virtual Event<const AdValue&>& paid() = 0;
};

// A banner view (standard banner or medium rectangle) at a fixed screen position. It is
// visible once loaded unless hidden.
class BannerView : public AdEvents {
 public:
  virtual const std::string& unitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // A destroyed view shows nothing and raises nothing more.
  virtual void destroy() = 0;
};

// A loaded full-screen ad. It can be shown once; a second show fails with showFailed.
class FullScreenAd : public AdEvents {
 public:
  virtual AdKind kind() const = 0;
  virtual const std::string& unitId() const = 0;
  // Loaded, not shown yet and not destroyed.
  virtual bool canShow() const = 0;
  // A destroyed ad shows nothing and raises nothing more.
  virtual void destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void show() = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual void show() = 0;
};

// The reward callback of a rewarded kind is called once when the user earns the reward,
// either before or after the ad's closed event (the SDK does not fix the order). It is
// not called when the user skips the ad or the show fails.
class RewardedAd : public FullScreenAd {
 public:
  virtual void show(Callback<void(const Reward&)> onReward = {}) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  virtual void show(Callback<void(const Reward&)> onReward = {}) = 0;
};

}  // namespace velmora
