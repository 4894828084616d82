#pragma once

#include "core/TrackGeometry.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/schedule/Routine.h"
#include "run/PassRecord.h"

#include <array>

namespace velmora {
class Collider;
}  // namespace velmora

// An obstacle that is never left behind: once the runner has passed it, it jumps onto a
// random lane far ahead, and it steps forward out of any other obstacle or wood it lands in.
class Obstacle : public velmora::GameComponent {
  // Its own position, asked for every frame and changed only by its jumps, and the runner,
  // both kept apart from it (see PassRecord); first, as `player` is the runner kept there.
  PassRecord pass_;

 public:
  velmora::Ref<velmora::Transform>& player = pass_->runner;  // the runner, picked up 1 s after start
  float PlayerXpos = 0;                                      // the runner's z - 100, as of its last look
  int RandomX = 0;                                           // lane index of the last jump
  float RandomZ = 0;                                         // distance ahead of PlayerXpos of the last jump
  std::array<int, 3> coinPos = TrackGeometry::kLaneX;        // lane x positions

  void start() override;
  void update() override;
  void onTriggerStay(velmora::Collider& other) override;
  // The update has work only once the runner is past it (or it has moved).
  UpdateTest updateTest() const override;

 private:
  velmora::Routine findPlayer();
};
