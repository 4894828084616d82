#pragma once

#include "platform/engine/Component.h"

// Spins a key pickup about its own y axis, a fixed step each frame.
class rotateKey : public velmora::Component {
 public:
  void update() override;
};
