#pragma once

#include "platform/physics/Collider.h"

namespace velmora {

// A box of the given size around the collider's centre, turned with its object.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, Vec3 center = {0, 0, 0});

  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale) const override;
  Bounds shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace velmora
