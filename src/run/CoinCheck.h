#pragma once

#include "platform/app/GameComponent.h"

namespace velmora {
class Collider;
struct Collision;
}  // namespace velmora

// Keeps a coin set out of the water: a set placed over a "Fluid" volume walks forward
// until it is clear, unless it has already come to rest on something.
class CoinCheck : public velmora::GameComponent {
 public:
  bool colsWithGround = false;  // has touched something solid

  void onCollisionEnter(const velmora::Collision& collision) override;
  void onTriggerStay(velmora::Collider& other) override;
};
