#pragma once

#include "platform/physics/Collider.h"

namespace velmora {

// A sphere around the collider's centre. Its radius grows with the largest axis of the
// object's scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, Vec3 center = {0, 0, 0});

  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale) const override;
  Bounds shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const override;
  bool rotationInvariant() const override { return true; }

 private:
  float radius_ = 0.5f;
};

}  // namespace velmora
