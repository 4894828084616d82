/*
 * Converts between Euler angles and quaternions and supplies the scalar and rotation helpers that
 * are not inline.
 */
#include "platform/engine/base/Math.h"

namespace velmora::math {

Quat fromEuler(Vec3 d) {
  const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3{0, 1, 0});
  const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3{1, 0, 0});
  const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3{0, 0, 1});
  return qy * qx * qz;
}

namespace {
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270. A tiny negative can round up to exactly
  // 360, which the next test folds to 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 toEuler(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Element (row r, column c) is m[c][r].
  const float r12 = m[2][1];
  float x, y, z;
  // r12 is minus the sine of x. Near x = ±90 degrees y and z turn about the same axis, so the
  // other branch sets z to 0 and gives y the whole turn.
  if (std::abs(r12) < 0.9999999f) {
    x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

float pingPong(float t, float length) {
  if (length <= 0) return 0;
  const float period = length * 2;
  float m = std::fmod(t, period);
  if (m < 0) m += period;
  // With length 3, t = 4 gives m = 4 and the result 2, on the way back down.
  return length - std::abs(m - length);
}

int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat{1, 0, 0, 0};
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // Forward is parallel to up, so the x axis stands in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{1, 0, 0}, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::quat_cast(m);
}

}  // namespace velmora::math
