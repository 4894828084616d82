#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

// Turns its object about the world y axis at 100 degrees per second of game clock.
class Rotate : public velmora::GameComponent {
 public:
  velmora::Vec3 angle{0, 0, 0};  // Euler angles, degrees; taken on start

  void start() override;
  void update() override;
};
