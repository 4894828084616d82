/*
 * Each frame the keys move two axes, which feed the animator's parameters and turn the object's
 * transform. Gait flags stay up as long as their key is down, while the action flags are raised by
 * short routines that lower them a frame later. Nothing here moves the object forward; it only
 * rotates it and sets parameters.
 */
#include "demos/LocomotionScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/Gui.h"

#include <algorithm>
#include <cmath>

using velmora::Key;

namespace {

// A movement axis from two keys: it moves towards the key held at 3 a second, falls back
// to rest at 3 a second, and snaps through zero when the other key takes over.
constexpr float kAxisRate = 3;

// Both keys together count as neither, so the axis heads for 0.
float stepAxis(float value, bool positive, bool negative, float dt) {
  const float target = positive == negative ? 0.0f : (positive ? 1.0f : -1.0f);
  // From -0.6 with the positive key held, the value restarts at 0 and reaches 0.3 after 0.1 s,
  // instead of first working its way back up.
  if (target != 0 && value * target < 0) value = 0;
  // The min and max stop the axis at its target when a long frame would carry it past.
  if (value < target) return std::min(target, value + kAxisRate * dt);
  return std::max(target, value - kAxisRate * dt);
}

constexpr const char* kControls[] = {"CONTROLS", "Movement: W A S D", "Shift: Gallop", "1: Canter", "2: Trot",
                                     "3: Buck",  "4: Kick",           "5: Rear",       "6: Graze",  "Spacebar: Jump"};

}  // namespace

void LocomotionScript::start() {
  if (!anim) anim = sceneObject().getComponent<velmora::Animator>();
}

// Needs `anim`, which update() checks first. It starts from the value the animator holds, so no
// copy is kept here.
void LocomotionScript::damp(std::string_view parameter, float target, float dampTime) {
  // A value that follows its target with that time constant, as the animator's damped
  // parameters do.
  const float dt = engine().time().deltaTime();
  const float current = anim->getFloat(parameter);
  // The share of the gap that remains: a frame as long as `dampTime` keeps about 0.37 of it. The
  // exponential makes two short frames equal one long one, and a time of 0 jumps straight to the
  // target.
  const float keep = dampTime > 0 ? std::exp(-dt / dampTime) : 0;
  anim->setFloat(parameter, target + (current - target) * keep);
}

void LocomotionScript::update() {
  if (!anim) return;
  velmora::Engine& e = engine();
  const velmora::Input& in = e.input();
  const float dt = e.time().deltaTime();
  vertical_ = stepAxis(vertical_, in.keyHeld(Key::W) || in.keyHeld(Key::UpArrow),
                       in.keyHeld(Key::S) || in.keyHeld(Key::DownArrow), dt);
  horizontal_ = stepAxis(horizontal_, in.keyHeld(Key::D) || in.keyHeld(Key::RightArrow),
                         in.keyHeld(Key::A) || in.keyHeld(Key::LeftArrow), dt);
  damp("Speed", vertical_, kAxisDamp);
  damp("Direction", horizontal_, kAxisDamp);

  velmora::Transform& t = transform();
  const velmora::Vec3 up{0, 1, 0};
  // Moving backwards, the horse turns the other way round, as a rider reins it back.
  const float turnSign = vertical_ > kDeadZone ? 1.0f : (vertical_ < -kDeadZone ? -1.0f : 0.0f);
  // With the forward axis within `kDeadZone` of rest the sign is 0, and the sideways axis alone
  // turns nothing.
  if (turnSign != 0) {
    if (horizontal_ > kDeadZone) t.rotate(up, turnSign > 0 ? dt + 1 : dt - 1, velmora::Space::World);
    if (horizontal_ < -kDeadZone) t.rotate(up, turnSign > 0 ? dt - 1 : dt + 1, velmora::Space::World);
  }

  // Only the letter keys count here, not the arrows, and A wins when both are held. This turn
  // works at a standstill and adds to the one above when moving.
  if (in.keyHeld(Key::A)) {
    damp("Turn", -1, kTurnDamp);
    t.rotate(up, dt - 2, velmora::Space::World);
  } else if (in.keyHeld(Key::D)) {
    damp("Turn", 1, kTurnDamp);
    t.rotate(up, dt + 2, velmora::Space::World);
  } else {
    // Set at once, not damped, so the turn ends in the frame the key is let go.
    anim->setFloat("Turn", 0);
  }

  struct Gait {
    Key key;
    const char* flag;
  };
  // These flags change only when a key goes down or up, so several can be set at the same time.
  for (const Gait g : {Gait{Key::LeftShift, "Run"}, Gait{Key::Alpha1, "Canter"}, Gait{Key::Alpha2, "Trot"}}) {
    if (in.keyWentDown(g.key)) anim->setBool(g.flag, true);
    if (in.keyWentUp(g.key)) anim->setBool(g.flag, false);
  }
  for (const Gait g : {Gait{Key::Space, "Jump"}, Gait{Key::Alpha3, "Buck"}, Gait{Key::Alpha4, "Kick"},
                       Gait{Key::Alpha5, "Rear"}, Gait{Key::Alpha6, "Graze"}})
    if (in.keyHeld(g.key)) startRoutine(pulse(g.flag));
}

// `flag` is a view that must outlive the wait; the callers pass string literals, which do.
velmora::Routine LocomotionScript::pulse(std::string_view flag) {
  anim->setBool(flag, true);
  co_await velmora::NextFrame{};
  // The animator may have gone during the wait, so the reference is tested again.
  if (anim) anim->setBool(flag, false);
}

void LocomotionScript::onGUI() {
  float y = 10;
  // Ten lines, 20 apart, from y 10 to 190.
  for (const char* line : kControls) {
    engine().gui().label({10, y, 200, 20}, line);
    y += 20;
  }
}
