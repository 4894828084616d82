#pragma once

#include "core/TrackGeometry.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/schedule/Routine.h"

#include <array>

namespace velmora {
class Collider;
}  // namespace velmora

// An obstacle that is never left behind: once the runner has passed it, it jumps onto a
// random lane far ahead, and it steps forward out of any other obstacle or wood it lands in.
class Obstacle : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::Transform> player;             // the runner, picked up 1 s after start
  float PlayerXpos = 0;                                // the runner's z - 100
  int RandomX = 0;                                     // lane index of the last jump
  float RandomZ = 0;                                   // distance ahead of PlayerXpos of the last jump
  std::array<int, 3> coinPos = TrackGeometry::kLaneX;  // lane x positions

  void start() override;
  void update() override;
  void onTriggerStay(velmora::Collider& other) override;

 private:
  velmora::Routine findPlayer();

  // Its own position, asked for every frame and changed only by its jumps.
  velmora::PositionCopy where_;
};
