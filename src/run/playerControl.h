#pragma once

#include "platform/app/GameComponent.h"

#include <string>

// A body on a rope, pushed sideways: by tilting the phone, or by two buttons in the
// corners, with a button to switch between the two; the arrow keys push it in either
// mode and the down arrow cuts the rope.
class playerControl : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  bool isTiltMode = true;
  float force = 60;
  float turning = 0;  // the last accelerometer x
  float clampBorderOffset = 1;

  void fixedUpdate() override;
  void onGUI() override;

  void MoveRope(const std::string& str);
};
