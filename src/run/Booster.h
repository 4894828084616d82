#pragma once

#include "platform/engine/Component.h"

namespace velmora {
class Collider;
}  // namespace velmora

// A booster pickup that keeps itself clear: while anything but the track overlaps it, it
// moves forward, twice as fast out of an obstacle.
class Booster : public velmora::Component {
 public:
  void onTriggerStay(velmora::Collider& other) override;
};
