#pragma once

#include "platform/app/GameComponent.h"

// The circular track's loop: it turns about its own z axis by a fixed step every frame.
class TestCircleLoop : public velmora::GameComponent {
 public:
  float rotSpeed = 0.03f;  // degrees a frame

  void update() override;
};
