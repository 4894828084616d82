#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace velmora {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour, components 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// A screen rectangle in pixels. Containment is half-open: xMin <= x < xMax and
// yMin <= y < yMax, so two buttons that touch never both take one press.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  bool overlaps(const Rect& o) const {
    return xMin() < o.xMax() && o.xMin() < xMax() && yMin() < o.yMax() && o.yMin() < yMax();
  }
  bool operator==(const Rect&) const = default;
};

enum class Space { Self, World };

namespace math {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

// Euler angles in degrees, applied about z, then x, then y (the engine's convention).
Quat fromEuler(Vec3 degrees);
// The inverse of fromEuler, each angle in [0, 360).
Vec3 toEuler(const Quat& q);

inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// Moves towards the target by at most maxDelta and stops on it. Here in the header, as
// distance below: walkers and coins under a magnet call them by the hundred a frame.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Triangle wave between 0 and length.
float pingPong(float t, float length);
// Rounds halves to the even integer.
int roundToInt(float v);
int ceilToInt(float v);
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
Quat slerp(const Quat& a, const Quat& b, float t);
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

}  // namespace math
}  // namespace velmora
