#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace velmora {
class Transform;
}

// Turns its camera smoothly towards the target, wherever the camera stands.
class PlayerCamera : public velmora::Component {
 public:
  velmora::Ref<velmora::Transform> target;
  float smooth1 = 6;

  void update() override;
};
