#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <array>

namespace velmora {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace velmora

// The game scene's set-up and endless track loop: creates the runner from the chosen
// horse, leap-frogs the two track segments ahead of it with their themes, and owns the
// in-run boards and the tutorial overlay.
class LoopTrackCs : public velmora::Component {
 public:
  static velmora::Ref<LoopTrackCs> looptrackCs;  // set at creation
  static velmora::Ref<LoopTrackCs> mee;          // set on its first frame

  velmora::Ref<velmora::Transform> Player;  // the runner created on the first frame
  velmora::Ref<velmora::ParticleSystem> waterDrops;
  std::array<int, 3> coinPos{10, 0, -10};
};
