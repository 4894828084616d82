#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class Transform;
}

// Turns its camera smoothly towards the target, wherever the camera stands.
class PlayerCamera : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::Transform> target;
  float smooth1 = 6;

  void update() override;
};
