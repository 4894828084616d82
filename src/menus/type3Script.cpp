/*
 * Keeps two independent loops going through delayed calls by name. One shrinks and regrows the
 * icon; the other takes the two sparks through four sides of a rectangle, each method starting one
 * side and booking the next. The corners are offsets from a point recorded once at the start, so
 * the path doesn't follow an icon that moves later.
 */
#include "menus/type3Script.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/TweenService.h"

namespace {
constexpr float kPulse = 0.5f;
constexpr float kSmall = 0.7f;
// The vertical offsets count from posY, which lies this far below the object. For an object at y
// 0, posY is -0.9 and the sparks run between -0.42 and 0.35.
constexpr float kBelow = 0.9f;
constexpr float kLeft = 1.18f;
constexpr float kRight = 1.13f;
constexpr float kLow = 0.48f;
constexpr float kHigh = 1.25f;
}  // namespace

// The names given to invoke have to match entries here, or a loop would lose its next step.
const velmora::MethodTable& type3Script::callableMethods() {
  static const velmora::MethodTable t{
      "type3Script",
      {velmora::method("scaleOut", &type3Script::scaleOut), velmora::method("scaleIn", &type3Script::scaleIn),
       velmora::method("moveTo1", &type3Script::moveTo1), velmora::method("moveTo2", &type3Script::moveTo2),
       velmora::method("moveTo3", &type3Script::moveTo3), velmora::method("moveTo4", &type3Script::moveTo4)}};
  return t;
}

void type3Script::start() {
  const velmora::Vec3 at = transform().position();
  posX = at.x;
  posY = at.y - kBelow;
  engine().log().debug("pos::{}::{}", posX, posY);
  scaleOut();
  // Must be set, like posX and posY, before moveTo1, which reads all three.
  sparkMoveSpeed = 1;
  moveTo1();
}

void type3Script::scaleTo(float scale) {
  if (MGIcon)
    engine().tweens().scaleTo(*MGIcon, {{"x", scale}, {"y", scale}, {"time", kPulse}, {"easetype", "linear"}});
}

void type3Script::moveSpark(const velmora::Ref<velmora::SceneObject>& spark, const char* axis, float to, float time) {
  if (spark) engine().tweens().moveTo(*spark, {{axis, to}, {"time", time}, {"easetype", "linear"}});
}

void type3Script::scaleOut() {
  invoke("scaleIn", kPulse);
  scaleTo(kSmall);
}

void type3Script::scaleIn() {
  invoke("scaleOut", kPulse);
  scaleTo(1);
}

void type3Script::moveTo1() {
  const float s = sparkMoveSpeed;
  invoke("moveTo2", s);
  moveSpark(type3Spark1, "x", posX - kLeft, s);
  moveSpark(type3Spark2, "x", posX + kRight, s);
}

void type3Script::moveTo2() {
  // The short sides take half the time, so a lap is 1 + 0.5 + 1 + 0.5 = 3 seconds.
  const float s = sparkMoveSpeed * 0.5f;
  invoke("moveTo3", s);
  moveSpark(type3Spark1, "y", posY + kLow, s);
  moveSpark(type3Spark2, "y", posY + kLow, s);
}

void type3Script::moveTo3() {
  const float s = sparkMoveSpeed;
  invoke("moveTo4", s);
  moveSpark(type3Spark1, "x", posX + kRight, s);
  moveSpark(type3Spark2, "x", posX - kLeft, s);
}

void type3Script::moveTo4() {
  const float s = sparkMoveSpeed * 0.5f;
  invoke("moveTo1", s);
  moveSpark(type3Spark1, "y", posY + kHigh, s);
  moveSpark(type3Spark2, "y", posY + kHigh, s);
}
