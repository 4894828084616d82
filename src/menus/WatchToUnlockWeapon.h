#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class UiText;
}

// A watch-to-unlock button of the horse-selection screen: every rewarded video the
// player finishes counts down the videos still needed; at none left, the horses it is
// set for are unlocked. The count lives in memory only, so leaving the scene starts it
// again from the scene value.
class WatchToUnlockWeapon : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  int TotalViews = 0;  // videos still needed
  velmora::Ref<velmora::UiText> WatchText;
  bool Isbull2 = false;
  bool Isbull3 = false;
  bool Isbull4 = false;
  bool Isbull5 = false;
  bool Isbull6 = false;
  int GunNum = 0;

  void start() override;
  void onTap() override;

  // The reward of one finished video.
  void CheckCount();

 private:
  void showCount();
};
