#pragma once

// What the physics floors of the frame benchmarks share: Bullet shapes made from the
// game's colliders and sized as the physics layer sizes them, the world frames of
// colliders, and the layer's rules for which pairs Bullet looks at.

#include "platform/engine/base/Math.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace velmora {
class Collider;
class Rigidbody;
class Transform;
}  // namespace velmora

namespace bulletcopy {

// What the pair filter needs of an object, in its user index; the user index 2 numbers
// the body it belongs to (0: none).
enum CopyFlags : int { kTrigger = 1, kOnBody = 2, kDynamic = 4 };

// The physics layer's rules: triggers meet only what belongs to a body, solid pairs need a
// dynamic body, and the parts of one body never meet.
class PairRules : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

inline btVector3 vec(velmora::Vec3 v) { return {v.x, v.y, v.z}; }
// Where the collider's shape sits in the world, its centre offset included.
btTransform frameOf(const velmora::Transform& t, velmora::Vec3 center);

// Puts a copy of the game's body into `world` as the physics layer would: its pair-filter
// numbers (`number` for the body), kinematic flag, frozen axes and filter groups.
void addBody(btDiscreteDynamicsWorld& world, btRigidBody& rigid, const velmora::Rigidbody& body, int number);

// Owns the shapes it makes.
class ShapeStore {
 public:
  // The collider's shape with its object's world scale, or null for a collider with
  // nothing to collide with.
  btCollisionShape* shapeOf(const velmora::Collider& c);
  btCompoundShape* compound();

 private:
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
};

}  // namespace bulletcopy
