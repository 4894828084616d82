#include "run/PlayerCamera.h"

#include "platform/engine/Engine.h"

void PlayerCamera::update() {
  if (!target) return;
  velmora::Transform& self = transform();
  const velmora::Vec3 towards = target->position() - self.position();
  // Standing on the target gives no direction to look in.
  if (glm::dot(towards, towards) < 1e-12f) return;
  const velmora::Quat look = velmora::math::lookRotation(towards, {0, 1, 0});
  self.setRotation(velmora::math::slerp(self.rotation(), look, smooth1 * engine().time().deltaTime()));
}
