#pragma once

#include "platform/physics/Collider.h"

namespace velmora {

// A capsule around the collider's centre: `height` is its whole length, caps included,
// along the local axis `direction` (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1, Vec3 center = {0, 0, 0});

  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  void setDirection(int direction);

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale) const override;
  Bounds shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const override;

 private:
  // Radius and half the distance between the cap centres, with the scale applied.
  void scaledDims(Vec3 scale, float& radius, float& halfSegment) const;

  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace velmora
