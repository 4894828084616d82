#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace velmora {
class SceneObject;
class Transform;
}  // namespace velmora

// The run's chase camera and distance counter.
class SmoothFollowCs : public velmora::Component {
 public:
  static velmora::Ref<SmoothFollowCs> mee;

  velmora::Ref<velmora::Transform> target;       // the rider "QZ"
  velmora::Ref<velmora::SceneObject> magnetIcon;  // shown above the runner under a magnet
};
