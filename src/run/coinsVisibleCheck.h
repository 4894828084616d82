#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "run/PassRecord.h"

#include <cstdint>

namespace velmora {
class SceneObject;
}  // namespace velmora

// A set of coins: once the runner is well past it, the collected coins come back, ready
// for the segment's next placement ahead.
class coinsVisibleCheck : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::SceneObject> coinSet;  // its own object
  float PlayerXpos = 0;                        // the runner's z - 150, as of its last look
  int tempNum = 0;                             // last draw

  void start() override;
  void onEnable() override;
  void update() override;
  // The update has work only once the runner is past the set (or the set has moved).
  UpdateTest updateTest() const override;

 private:
  // The set's position, asked for every frame and changed only when its segment is placed.
  PassRecord pass_;
  // Every coin of the set was found on, and nothing has been switched off or joined a
  // parent since (the engine's switch-off epoch stands where it was then): a set behind
  // the runner still draws its coin flip every frame, but has nothing to switch on.
  bool allOn_ = false;
  std::uint64_t allOnEpoch_ = 0;
};
