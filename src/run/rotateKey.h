#pragma once

#include "platform/app/GameComponent.h"

// Spins a key pickup about its own y axis, a fixed step each frame.
class rotateKey : public velmora::GameComponent {
 public:
  void update() override;
};
