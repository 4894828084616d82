#pragma once

#include "platform/engine/Component.h"

// Turns its object about its own y axis at `speed` degrees per second.
class RotateOld : public velmora::Component {
 public:
  float speed = 0;

  void update() override;
};
