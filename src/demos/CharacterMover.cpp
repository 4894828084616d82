/*
 * Works out the new place from speed and gravity, then casts a ray down to find the ground and
 * snap to it.
 */
#include "demos/CharacterMover.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

void CharacterMover::simpleMove(velmora::Vec3 speed) {
  const float dt = engine().time().deltaTime();
  if (dt <= 0) return;
  velmora::PhysicsWorld& physics = app().physics();
  const velmora::Vec3 from = transform().position();
  if (!grounded_) verticalSpeed_ += physics.gravity().y * dt;
  velmora::Vec3 to{from.x + speed.x * dt, from.y + verticalSpeed_ * dt, from.z + speed.z * dt};
  // The ground under the new place, looked for from a step above the old height.
  const float top = from.y + stepOffset;
  // On level ground with the default step of 0.5 the ray starts 0.5 above and is 1 long, so drops
  // of up to 0.5 are followed without a fall.
  const auto ground = physics.raycast({to.x, top, to.z}, {0, -1, 0}, top - to.y + stepOffset, velmora::kAllLayers,
                                      velmora::TriggerQuery::Ignore);
  grounded_ = ground && ground->point.y >= to.y - stepOffset && verticalSpeed_ <= 0;
  if (grounded_) {
    to.y = ground->point.y;
    verticalSpeed_ = 0;
  }
  transform().setPosition(to);
}
