#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/schedule/Routine.h"

// A simple jump: space lifts the object at `jumpSpeed` up to `maxJumpHeight` above where
// it stood, then it falls at `fallSpeed` back onto that spot.
class JumpExample : public velmora::GameComponent {
 public:
  float maxJumpHeight = 3;  // above the ground, until the first frame makes it a height
  float jumpSpeed = 7;
  float fallSpeed = 12;
  bool grounded = true;
  bool inputJump = false;
  velmora::Vec3 groundPos{0, 0, 0};
  float groundHeight = 0;

  void start() override;
  void update() override;

  velmora::Routine Jump();
};
