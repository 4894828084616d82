#pragma once

#include "platform/app/GameComponent.h"

// Turns its object about its own y axis at `speed` degrees per second.
class RotateOld : public velmora::GameComponent {
 public:
  float speed = 0;

  void update() override;
};
