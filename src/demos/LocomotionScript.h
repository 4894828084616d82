#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

#include <string_view>

namespace velmora {
class Animator;
}

// The horse locomotion demo driven through the animator: the movement keys set its speed
// and direction, shift, 1 and 2 choose the gait, A and D turn it, and space and 3 to 6
// set off a jump, buck, kick, rear or graze.
class LocomotionScript : public velmora::GameComponent {
 public:
  static constexpr float kAxisDamp = 0.15f;
  static constexpr float kTurnDamp = 0.1f;
  static constexpr float kDeadZone = 0.05f;

  velmora::Ref<velmora::Animator> anim;  // found on the object when not set

  // The two movement axes as the keys have moved them, -1 to 1.
  float vertical() const { return vertical_; }
  float horizontal() const { return horizontal_; }

  void start() override;
  void update() override;
  void onGUI() override;

 private:
  velmora::Routine pulse(std::string_view flag);
  void damp(std::string_view parameter, float target, float dampTime);

  float vertical_ = 0;
  float horizontal_ = 0;
};
