/*
 * Builds the Bullet sphere and its bounds from one scaled radius, and reports a changed radius
 * through shapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/Engine.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// Mirrored axes count by their size: radius 0.5 under scale (1, -3, 2) gives 1.5.
float scaledRadius(float radius, Vec3 scale) {
  const Vec3 s = glm::abs(scale);
  return radius * std::max({s.x, s.y, s.z});
}
}  // namespace

SphereCollider::SphereCollider(float radius, Vec3 center) : radius_(std::abs(radius)) { setCenter(center); }

void SphereCollider::setRadius(float radius) {
  if (radius < 0) {
    engine().log().warn("sphere collider on '{}': radius {} is negative; its absolute value is used", name(), radius);
    radius = -radius;
  }
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vec3 scale) const {
  // The floor keeps the sphere from shrinking to nothing when the radius or the scale is zero.
  return std::make_unique<btSphereShape>(std::max(scaledRadius(radius_, scale), 1e-4f));
}

Bounds SphereCollider::shapeBounds(Vec3 origin, Quat, Vec3 scale) const {
  return {origin, Vec3{scaledRadius(radius_, scale)}};
}

}  // namespace velmora
