#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class Transform;
}

// A camera that circles a target, looking at it: `distance` out, `height` up, turning
// `degreesPerSecond` about it.
class OrbitCamera : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::Transform> target;
  float distance = 30;
  float height = 10;
  float degreesPerSecond = 10;
  float angle = 0;  // degrees round the target, 0 in front of it (towards -z)

  void lateUpdate() override;
};
