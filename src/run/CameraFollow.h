#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

namespace velmora {
class Transform;
}

// A plain chase camera for other camera set-ups: behind the target at a fixed height
// and distance, with a short shake on request.
class CameraFollow : public velmora::GameComponent {
 public:
  static velmora::Ref<CameraFollow> instace;

  velmora::Ref<velmora::Transform> target;
  float angle = 15;
  float distance = -4;
  float height = 2.5f;
  velmora::Vec3 posCamera{0, 0, 0};
  velmora::Vec3 angleCam{0, 0, 0};
  bool shake = false;

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

  void ActiveShake();
  velmora::Routine ShakeCamera();

  VELMORA_CALLABLE_METHODS()
};
