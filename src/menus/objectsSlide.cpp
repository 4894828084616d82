/*
 * Turns the pointer's distance from its press point into a sideways speed for targetObj, and
 * applies that speed in each frame, held or not, within a fixed range.
 */
#include "menus/objectsSlide.h"

#include "platform/engine/Engine.h"

namespace {
// Just inside the ends, so that the slide goes on when pushed the other way.
constexpr float kLeftStop = -4.199f;
constexpr float kRightStop = 0.599f;
}  // namespace

void objectsSlide::update() {
  velmora::Engine& e = engine();
  const velmora::Input& in = e.input();
  if (in.pointerWentDown()) pos1 = in.pointerPosition();
  if (in.pointerHeld()) {
    pos2 = in.pointerPosition();
    diff = pos1.x - pos2.x;
  }
  if (targetObj) {
    velmora::Transform& t = targetObj->transform();
    velmora::Vec3 p = t.position();
    // A drag of 50 pixels to the right makes diff -50 and the offset 0.25, of which 2 * deltaTime
    // is taken: half a unit a second.
    if (p.x > kLeftEnd && p.x < kRightEnd)
      p = velmora::math::lerp(p, p + velmora::Vec3{-diff / 200, 0, 0}, 2 * e.time().deltaTime());
    if (p.x < kLeftEnd)
      p.x = kLeftStop;
    else if (p.x > kRightEnd)
      p.x = kRightStop;
    t.setPosition(p);
  }
  if (in.pointerWentUp()) {
    pos2 = in.pointerPosition();
    diff = pos1.x - pos2.x;
  }
}
