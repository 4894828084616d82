#pragma once

#include "platform/app/GameComponent.h"

namespace velmora {
class Collider;
}  // namespace velmora

// A booster pickup that keeps itself clear: while anything but the track overlaps it, it
// moves forward, twice as fast out of an obstacle.
class Booster : public velmora::GameComponent {
 public:
  void onTriggerStay(velmora::Collider& other) override;
};
