#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/physics/Bounds.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace velmora {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

// The shape of an object in the physics world. A collider belongs to the nearest
// Rigidbody on its own object or above it; without one it is static. A trigger has no
// contact response and reports enter / stay / exit instead of contacts. Colliders of
// inactive objects and disabled colliders are out of the world.
//
// Sizes are in the object's local space: the object's world scale scales them.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, local space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);

  // The world box around the shape where the object is now (also while out of the world).
  Bounds bounds() const;
  Vec3 closestPointOnBounds(Vec3 point) const { return bounds().closestPoint(point); }
  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // In the physics world (enabled on an active object, with a world to be in).
  bool inWorld() const { return state_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

  // The physics layer's own bookkeeping; null while out of the world.
  ColliderState* internalState() const { return state_.get(); }

 protected:
  // The Bullet shape with the object's world scale applied, centred on the collider's own
  // origin, or null when there is nothing to collide with (an empty mesh).
  virtual std::unique_ptr<btCollisionShape> createShape(Vec3 scale) const = 0;
  // The world box of the shape centred at `origin` with that rotation and scale.
  virtual Bounds shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const = 0;
  // The shape looks the same whatever its rotation (a sphere), so a turn about its centre
  // need not reach the physics world.
  virtual bool rotationInvariant() const { return false; }
  // A convex shape can be swept for continuous detection.
  virtual bool convex() const { return true; }
  // Subclasses call this when a size changes.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec3 center_{0, 0, 0};
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<ColliderState> state_;
  // The bookkeeping of the last stay in a world, with its Bullet object and shape, kept
  // for the next one: coins and themes come and go all through a run, and coming back
  // then builds nothing and takes nothing from the heap.
  std::unique_ptr<ColliderState> spare_;
};

}  // namespace velmora
