/*
 * Gives the base collider a capsule along one local axis. The Bullet shape and the world box both
 * take their dimensions from scaledDims(), so they agree on how scale and too short heights are
 * treated. Setters warn about bad values and call shapeChanged() only when the stored value really
 * changes.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace velmora {

// Bad values are corrected here without a warning: negative sizes lose their sign and an unknown
// direction becomes 1 (y).
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, Vec3 center)
    : radius_(std::abs(radius)),
      height_(std::abs(height)),
      direction_(direction >= 0 && direction <= 2 ? direction : 1) {
  setCenter(center);
}

void CapsuleCollider::setRadius(float radius) {
  if (radius < 0) {
    engine().log().warn("capsule collider on '{}': radius {} is negative; its absolute value is used", name(), radius);
    radius = -radius;
  }
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height < 0) {
    engine().log().warn("capsule collider on '{}': height {} is negative; its absolute value is used", name(), height);
    height = -height;
  }
  if (height == height_) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
  if (direction < 0 || direction > 2) {
    engine().log().warn("capsule collider on '{}': direction {} is not 0 (x), 1 (y) or 2 (z); it stays {}", name(),
                        direction, direction_);
    // Unlike a negative size, a bad direction has no obvious correction, so the old one stays.
    return;
  }
  if (direction == direction_) return;
  direction_ = direction;
  shapeChanged();
}

void CapsuleCollider::scaledDims(Vec3 scale, float& radius, float& halfSegment) const {
  const Vec3 s = glm::abs(scale);
  // The caps stay round under uneven scale by taking the larger of the two scales across the axis:
  // for direction 1 and scale (2, 1, 3) the radius grows by 3.
  const float across = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  radius = std::max(radius_ * across, 1e-4f);
  // A capsule shorter than its two caps is a sphere.
  const float halfLength = std::max(height_ * s[direction_] * 0.5f, radius);
  // Radius 0.5 and height 2 at scale 1 give 1 - 0.5 = 0.5; height 0.6 is first raised to a half
  // length of 0.5 and gives 0, never less.
  halfSegment = halfLength - radius;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vec3 scale) const {
  float radius, halfSegment;
  scaledDims(scale, radius, halfSegment);
  // Bullet's capsule height is the distance between the cap centres, without the caps.
  const float segment = halfSegment * 2;
  if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(radius, segment);
  if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(radius, segment);
  return std::make_unique<btCapsuleShape>(radius, segment);
}

Bounds CapsuleCollider::shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const {
  float radius, halfSegment;
  scaledDims(scale, radius, halfSegment);
  Vec3 axis{0, 0, 0};
  axis[direction_] = halfSegment;
  // The other cap centre lies at -tip, so the absolute value covers both, and the radius is then
  // added on every axis.
  const Vec3 tip = glm::normalize(rotation) * axis;
  return {origin, glm::abs(tip) + Vec3{radius}};
}

}  // namespace velmora
