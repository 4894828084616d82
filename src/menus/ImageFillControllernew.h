#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class UiImage;
}

// The start-up splash: once enabled it fills its progress image over `fillingTime`
// seconds, then hides itself and asks for the app-open ad. It outlives scene loads.
class ImageFillControllernew : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::UiImage> fillImage;
  float targetFillValue = 1;
  float fillingTime = 2;
  float initialFillValue = 0;
  double fillStartTime = 0;  // real seconds since the app started
  bool isFilling = false;

  void awake() override;
  void onEnable() override;
  void update() override;
};
