/*
 * Drives a runner around a centre point while its model changes between lanes. Key presses in the
 * update hop the body, move the model and play a turn clip, and a routine brings the run clip back
 * afterwards. The circling is done in the late update, after the frame's other moves.
 */
#include "run/playerSetMovement.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Animation.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

using velmora::Key;

const velmora::MethodTable& playerSetMovement::callableMethods() {
  static const velmora::MethodTable t{"playerSetMovement", {velmora::method("MoveRope", &playerSetMovement::MoveRope)}};
  return t;
}

velmora::Rigidbody* playerSetMovement::body() const { return sceneObject().getComponent<velmora::Rigidbody>(); }

void playerSetMovement::start() {
  if (!animationManager && myplayer) animationManager = myplayer->getComponent<velmora::Animation>();
}

void playerSetMovement::play(const std::string& clip) {
  if (animationManager) animationManager->play(clip);
}

// The index is clamped, so at the outer lane the model stays put: from lane 2 a step of 1 gives 3,
// cut back to 2. The hop, the clip and the return to running happen all the same.
void playerSetMovement::changeLane(int step, const std::string& clip) {
  if (velmora::Rigidbody* b = body()) b->addForce({0, kLaneHop, 0});
  currentIndex = std::clamp(currentIndex + step, 0, static_cast<int>(positionArray.size()) - 1);
  // The model takes the lane's place beside the runner. (Blending the runner's world
  // position with a lane's local one, by a factor of a hundredth, left it where it was.)
  if (myplayer) myplayer->transform().setLocalPosition(positionArray[static_cast<size_t>(currentIndex)]);
  play(clip);
  startRoutine(comeDown());
}

void playerSetMovement::update() {
  velmora::Engine& e = engine();
  const velmora::Input& in = e.input();
  if (in.keyWentDown(Key::RightArrow)) changeLane(1, turnRightClip);
  if (in.keyWentDown(Key::LeftArrow)) changeLane(-1, turnLeftClip);
  if (in.keyWentDown(Key::UpArrow))
    if (velmora::Rigidbody* b = body()) b->addForce({0, force + 50, 0});
  if (InAir) {
    const velmora::Vec3 p = transform().position();
    // A single drop towards a point 10 units lower: a frame of 0.01 s gives a blend of 0.5, so 5
    // units. Clearing the flag afterwards limits each setting of it to one frame.
    transform().setPosition(velmora::math::lerp(p, p + velmora::Vec3{0, -10, 0}, e.time().deltaTime() * 50));
    InAir = false;
  }
}

void playerSetMovement::lateUpdate() {
  if (center) transform().rotateAround(center->position(), transform().up(), -engine().time().deltaTime());
}

void playerSetMovement::MoveRope(const std::string& str) {
  velmora::Rigidbody* b = body();
  if (!b) return;
  if (str == "Left") b->addForce({-force, 0, 0});
  if (str == "Right") b->addForce({force, 0, 0});
}

velmora::Routine playerSetMovement::comeDown() {
  co_await velmora::WaitSeconds{kTurnSeconds};
  play(runClip);
}

// Makes one step a frame. It rises while the flag is set and the height is below the limit, then
// clears the flag so that it can only fall. With the default values, 10 units take about 1.4 s up
// at speed 7 and 0.8 s down at speed 12.
velmora::Routine playerSetMovement::Jump() {
  for (;;) {
    velmora::Transform& t = transform();
    const float step = engine().time().smoothDeltaTime();
    if (inputJump && t.position().y < maxJumpHeight) {
      t.translate({0, jumpSpeed * step, 0}, velmora::Space::World);
    } else {
      inputJump = false;
      t.translate({0, -fallSpeed * step, 0}, velmora::Space::World);
      // The last step can overshoot the ground, so the position is set to it exactly.
      if (t.position().y < groundPos.y) {
        t.setPosition(groundPos);
        stopAllRoutines();
        co_return;
      }
    }
    co_await velmora::NextFrame{};
  }
}
