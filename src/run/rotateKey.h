#pragma once

#include "platform/app/GameComponent.h"

// Spins a key pickup about its own y axis, a fixed step each frame it is switched on. The
// transform keeps the spin itself (see Transform::spin), so a key costs no call a frame.
class rotateKey : public velmora::GameComponent {
 public:
  void start() override;
  void onEnable() override;
  void onDisable() override;
};
