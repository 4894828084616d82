#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

// Carries a walking model over the ground: each frame it moves by the speed asked for
// along the ground, while gravity pulls it down until it stands on a solid collider
// below it. It steps up ledges lower than `stepOffset`; walls do not stop it.
class CharacterMover : public velmora::GameComponent {
 public:
  float stepOffset = 0.5f;

  // Moves by `speed` (units per second; its height is ignored) over this frame, with
  // gravity applied.
  void simpleMove(velmora::Vec3 speed);
  bool isGrounded() const { return grounded_; }
  float fallSpeed() const { return -verticalSpeed_; }

 private:
  float verticalSpeed_ = 0;
  bool grounded_ = false;
};
