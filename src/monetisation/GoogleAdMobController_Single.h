#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>

// The one owner of every ad of the ads SDK. Callers test `instance` before calling.
class GoogleAdMobController_Single : public velmora::Component {
 public:
  static velmora::Ref<GoogleAdMobController_Single> instance;

  // Shows the rewarded ad; `rewardCallback` runs once the player has earned the reward.
  void ShowRewarded(std::function<void()> rewardCallback);
  void ShowInterstitialAd();
  void ShowAppOpenAd();
  bool IsAppOpenAdAvailable() const;
};
