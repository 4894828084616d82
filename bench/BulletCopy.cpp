/*
 * Turns the game's colliders and bodies into Bullet objects. A caller asks a ShapeStore for scaled
 * shapes, places them with frameOf, and hands a finished btRigidBody to addBody, which sets the
 * numbers that PairRules later reads back during pair finding. The store owns the shapes and
 * triangle meshes, so it must outlive the Bullet objects that point to them.
 */
#include "BulletCopy.h"

#include "platform/engine/objects/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

using namespace velmora;

namespace bulletcopy {

bool PairRules::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (a->getUserIndex2() != 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
  const int fa = a->getUserIndex(), fb = b->getUserIndex();
  // Either side may supply the flag. A trigger (1) against bodiless scenery (0) gives 1 and is
  // refused; a trigger carried by a body (3) against the same scenery gives 3 and passes.
  if ((fa | fb) & kTrigger) return ((fa | fb) & kOnBody) != 0;
  return ((fa | fb) & kDynamic) != 0;
}

btTransform frameOf(const Transform& t, Vec3 center) {
  const Vec3 p = t.transformPoint(center);
  const Quat q = glm::normalize(t.rotation());
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), vec(p));
}

btCompoundShape* ShapeStore::compound() {
  shapes_.push_back(std::make_unique<btCompoundShape>());
  return static_cast<btCompoundShape*>(shapes_.back().get());
}

btCollisionShape* ShapeStore::shapeOf(const Collider& c) {
  const Vec3 s = glm::abs(c.transform().lossyScale());
  std::unique_ptr<btCollisionShape> shape;
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    shape = std::make_unique<btSphereShape>(std::max(sphere->radius() * std::max({s.x, s.y, s.z}), 1e-4f));
  } else if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    shape = std::make_unique<btBoxShape>(vec(box->size() * s * 0.5f));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = capsule->direction();
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = capsule->radius() * across;
    // Height counts the round caps, while Bullet wants only the length between the cap centres.
    // Height 2 and radius 0.5 at scale 1 leave a half of 0.5, so Bullet gets 1; a capsule wider
    // than it is tall stops at 0 and becomes a ball.
    const float half = std::max(capsule->height() * along / 2 - radius, 0.0f);
    if (axis == 0)
      shape = std::make_unique<btCapsuleShapeX>(radius, 2 * half);
    else if (axis == 2)
      shape = std::make_unique<btCapsuleShapeZ>(radius, 2 * half);
    else
      shape = std::make_unique<btCapsuleShape>(radius, 2 * half);
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    if (mesh->isConvex()) {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds, which are then worked out once for the whole hull.
      for (Vec3 p : v) hull->addPoint(vec(p * s), false);
      hull->recalcLocalAabb();
      shape = std::move(hull);
    } else {
      auto triangles = std::make_unique<btTriangleMesh>();
      for (size_t i = 0; i + 2 < idx.size(); i += 3)
        triangles->addTriangle(vec(v[idx[i]] * s), vec(v[idx[i + 1]] * s), vec(v[idx[i + 2]] * s));
      shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
      // The shape keeps a plain pointer to its triangles, so the mesh has to stay alive beside it.
      meshes_.push_back(std::move(triangles));
    }
  }
  if (!shape) return nullptr;
  shapes_.push_back(std::move(shape));
  return shapes_.back().get();
}

void addBody(btDiscreteDynamicsWorld& world, btRigidBody& rigid, const Rigidbody& body, int number) {
  const bool dynamic = !body.isKinematic();
  // The user indices go in before addRigidBody, since the pair filter can run during the
  // insertion.
  rigid.setUserIndex(kOnBody | (dynamic ? kDynamic : 0));
  rigid.setUserIndex2(number);
  if (!dynamic) rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  const unsigned k = body.constraints();
  rigid.setLinearFactor(
      btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  rigid.setAngularFactor(
      btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  world.addRigidBody(&rigid, dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::KinematicFilter,
                     btBroadphaseProxy::AllFilter);
}

}  // namespace bulletcopy
