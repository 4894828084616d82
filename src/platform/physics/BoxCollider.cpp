/*
 * Gives the base collider a box in two forms: a Bullet shape for the simulation and a world box
 * for bounds(). Both work from size_ times the object's scale, so a size change must go through
 * shapeChanged() to reach the physics world.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace velmora {

namespace {
// Bullet rounds box corners by its margin; thin boxes get a thinner one.
constexpr float kMargin = 0.04f;
constexpr float kSmallest = 1e-4f;
}  // namespace

BoxCollider::BoxCollider(Vec3 size, Vec3 center) : size_(glm::abs(size)) { setCenter(center); }

void BoxCollider::setSize(Vec3 size) {
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    engine().log().warn("box collider on '{}': size ({}, {}, {}) has a negative side; its absolute value is used",
                        name(), size.x, size.y, size.z);
    size = glm::abs(size);
  }
  if (size == size_) return;
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(Vec3 scale) const {
  // Bullet takes half sizes. The floor keeps a flat or zero-scaled box from having no thickness.
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3{kSmallest});
  auto box = std::make_unique<btBoxShape>(bt::vec(half));
  // A half side of 0.5 keeps the 0.04 margin; one of 0.05 lowers it to 0.01.
  box->setMargin(std::min(kMargin, std::min({half.x, half.y, half.z}) * 0.2f));
  return box;
}

Bounds BoxCollider::shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const {
  const Vec3 half = glm::abs(size_ * scale) * 0.5f;
  const glm::mat3 r = glm::mat3_cast(glm::normalize(rotation));
  glm::mat3 a;
  // With absolute matrix entries, the product sums each side's reach along a world axis, whichever
  // way the side points.
  for (int i = 0; i < 3; ++i) a[i] = glm::abs(r[i]);
  return {origin, a * half};
}

}  // namespace velmora
