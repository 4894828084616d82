/*
 * Places the camera from an angle that grows with frame time and wraps at 360, then aims it; at 90
 * degrees it stands towards +x.
 */
#include "core/decoration/OrbitCamera.h"

#include "platform/engine/Engine.h"

#include <cmath>

void OrbitCamera::lateUpdate() {
  if (!target) return;
  angle = std::fmod(angle + degreesPerSecond * engine().time().deltaTime(), 360.0f);
  const float a = angle * velmora::math::kDegToRad;
  const velmora::Vec3 centre = target->position();
  transform().setPosition(centre + velmora::Vec3{std::sin(a) * distance, height, -std::cos(a) * distance});
  transform().lookAt(centre);
}
