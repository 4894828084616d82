#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

#include <array>
#include <string>

namespace velmora {
class Animation;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace velmora

// The runner of the circular track, steered by the arrow keys: it circles the track's
// centre at a degree a second, left and right hop its model from lane to lane (three
// lanes, 0 to 2), and up gives it a push upwards.
class playerSetMovement : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  static constexpr float kLaneHop = 20000;
  static constexpr float kTurnSeconds = 0.6f;

  float force = 1000;
  velmora::Ref<velmora::Transform> center;
  std::array<velmora::Vec3, 3> positionArray{velmora::Vec3{-7, 0, 0}, velmora::Vec3{0, 0, 0}, velmora::Vec3{7, 0, 0}};
  int currentIndex = 1;
  velmora::Ref<velmora::SceneObject> myplayer;
  bool InAir = false;
  float maxJumpHeight = 10;
  velmora::Vec3 groundPos{0, 0, 0};
  float jumpSpeed = 7;
  float fallSpeed = 12;
  bool inputJump = false;
  // The runner's clip player and its clips; found on `myplayer` when not set.
  velmora::Ref<velmora::Animation> animationManager;
  std::string runClip = "run";
  std::string turnLeftClip = "turnLeft";
  std::string turnRightClip = "turnRight";

  void start() override;
  void update() override;
  void lateUpdate() override;

  void MoveRope(const std::string& str);
  velmora::Routine comeDown();
  // A scripted jump, up to `maxJumpHeight` and back down to `groundPos`; no key starts it.
  velmora::Routine Jump();

 private:
  void changeLane(int step, const std::string& clip);
  void play(const std::string& clip);
  velmora::Rigidbody* body() const;
};
