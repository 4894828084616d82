#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Rays need an end; this is far beyond any track the game lays.
constexpr float kLongestRay = 1.0e6f;

bool selects(const Collider& c, LayerMask mask, TriggerQuery triggers) {
  if (triggers == TriggerQuery::Ignore && c.isTrigger()) return false;
  return (layerBit(c.sceneObject().layer()) & mask) != 0;
}

// A standalone object is judged before the narrow phase; a body's compound holds
// colliders of several layers, so its children are judged hit by hit.
bool objectMaySelect(const btBroadphaseProxy* proxy, LayerMask mask, TriggerQuery triggers) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex() == kTagCollider) {
    // A parked collider (out of the world, its object left in Bullet's) is not there.
    const auto& c = *static_cast<const Collider*>(o->getUserPointer());
    return c.inWorld() && selects(c, mask, triggers);
  }
  return o->getUserIndex() == kTagBody;
}

class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(Vec3 from, Vec3 to, LayerMask mask, TriggerQuery triggers, bool all, std::vector<RaycastHit>* hits)
      : from_(bt::vec(from)), to_(bt::vec(to)), mask_(mask), triggers_(triggers), all_(all), hits_(hits) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return objectMaySelect(proxy, mask_, triggers_); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    const int child = o->getUserIndex() == kTagBody && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(o, child);
    if (!c || !selects(*c, mask_, triggers_)) return m_closestHitFraction;
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorldSpace) n = o->getWorldTransform().getBasis() * n;
    if (n.length2() > 0) n.normalize();
    RaycastHit hit;
    hit.collider = c;
    hit.point = bt::vec(from_.lerp(to_, r.m_hitFraction));
    hit.normal = bt::vec(n);
    hit.distance = r.m_hitFraction * (to_ - from_).length();
    if (all_) {
      for (RaycastHit& h : *hits_) {
        if (h.collider != c) continue;
        if (hit.distance < h.distance) h = hit;
        return m_closestHitFraction;
      }
      hits_->push_back(hit);
      return m_closestHitFraction;
    }
    // At the same distance the collider that entered the world first is the hit, whatever
    // order Bullet's tree offers them in.
    const bool nearer = r.m_hitFraction < m_closestHitFraction ||
                        (r.m_hitFraction == m_closestHitFraction && best_.collider &&
                         c->internalState()->serial < best_.collider->internalState()->serial);
    if (nearer || !best_.collider) {
      best_ = hit;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = o;
    }
    return m_closestHitFraction;
  }

  const RaycastHit& best() const { return best_; }

 private:
  btVector3 from_, to_;
  LayerMask mask_;
  TriggerQuery triggers_;
  bool all_;
  std::vector<RaycastHit>* hits_;
  RaycastHit best_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& probe, LayerMask mask, TriggerQuery triggers, std::vector<Collider*>& out)
      : probe_(probe), mask_(mask), triggers_(triggers), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return objectMaySelect(proxy, mask_, triggers_); }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    Collider* c =
        colliderOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? index1 : index0);
    if (c && selects(*c, mask_, triggers_) && std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
    return 0;
  }

 private:
  const btCollisionObject& probe_;
  LayerMask mask_;
  TriggerQuery triggers_;
  std::vector<Collider*>& out_;
};

// Whether a ray from `from` starts well inside `shape`, placed at `frame`: a sphere, or a
// compound of spheres alone (the runner's body). Bullet's test of a convex shape never
// meets it from inside (its search for the first contact finds no side of the shape
// facing the ray's origin, and so no normal), so such an object need not be tested. Well
// inside is by a tenth of the radius and more than the rounding of coordinates that far
// out, so that Bullet's own sums, rounded as they are, see the origin inside too.
bool startsWellInside(const btCollisionShape& shape, const btTransform& frame, const btVector3& from) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
    const btVector3 far = from.absolute() + frame.getOrigin().absolute();
    const btScalar inner = 0.9f * radius - 1e-5f * std::max({far.x(), far.y(), far.z(), btScalar(1)});
    return inner > 0 && (from - frame.getOrigin()).length2() < inner * inner;
  }
  if (!shape.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  if (compound.getNumChildShapes() == 0) return false;
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!startsWellInside(*compound.getChildShape(i), frame * compound.getChildTransform(i), from)) return false;
  return true;
}

// The objects a ray from `from` to `to` may meet, offered to `callback` as Bullet's own ray
// test offers them: the broadphase's tree of moving objects, then its tree of standing
// ones, each depth first with a node's second child before its first, a node taken when
// Bullet's ray-box test takes it, and no more objects once a hit at the ray's origin is
// found; an object the ray starts well inside of (see startsWellInside) is passed over. Most nodes lie off the ray's own box, and are passed over on that cheaper test
// (never one Bullet's test would take: the box is padded for its rounding).
class RayWalk {
 public:
  RayWalk(const btVector3& from, const btVector3& to) : from_(from), to_(to) {
    // As Bullet's ray test works them out, to the bit.
    btVector3 direction = to - from;
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
      inverse_[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      signs_[i] = inverse_[i] < btScalar(0);
    }
    lambdaMax_ = direction.dot(to - from);
    const btVector3 far = from.absolute() + to.absolute();
    const btScalar pad = 1e-3f + 1e-5f * std::max({far.x(), far.y(), far.z()});
    boxMin_ = from;
    boxMin_.setMin(to);
    boxMin_ -= btVector3(pad, pad, pad);
    boxMax_ = from;
    boxMax_.setMax(to);
    boxMax_ += btVector3(pad, pad, pad);
  }

  void run(btDbvtBroadphase& broadphase, btNodeStack& stack, btCollisionWorld::RayResultCallback& callback) const {
    // The signs of the direction picked once, for a node test without look-ups.
    switch (signs_[0] | signs_[1] << 1 | signs_[2] << 2) {
      case 0: return walk<0, 0, 0>(broadphase, stack, callback);
      case 1: return walk<1, 0, 0>(broadphase, stack, callback);
      case 2: return walk<0, 1, 0>(broadphase, stack, callback);
      case 3: return walk<1, 1, 0>(broadphase, stack, callback);
      case 4: return walk<0, 0, 1>(broadphase, stack, callback);
      case 5: return walk<1, 0, 1>(broadphase, stack, callback);
      case 6: return walk<0, 1, 1>(broadphase, stack, callback);
      default: return walk<1, 1, 1>(broadphase, stack, callback);
    }
  }

 private:
  template <unsigned SX, unsigned SY, unsigned SZ>
  void walk(btDbvtBroadphase& broadphase, btNodeStack& stack, btCollisionWorld::RayResultCallback& callback) const {
    btTransform fromFrame = btTransform::getIdentity(), toFrame = btTransform::getIdentity();
    fromFrame.setOrigin(from_);
    toFrame.setOrigin(to_);
    if (stack.size() < 64) stack.resize(64);
    for (const btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      int depth = 0;
      stack[depth++] = tree.m_root;
      do {
        const btDbvtNode* node = stack[--depth];
        if (!crosses<SX, SY, SZ>(node->volume)) continue;
        if (node->isinternal()) {
          if (depth + 2 > stack.size()) stack.resize(stack.size() * 2);
          stack[depth++] = node->childs[0];
          stack[depth++] = node->childs[1];
          continue;
        }
        if (callback.m_closestHitFraction == btScalar(0)) continue;
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        if (startsWellInside(*object->getCollisionShape(), object->getWorldTransform(), from_)) continue;
        btCollisionWorld::rayTestSingle(fromFrame, toFrame, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
      } while (depth > 0);
    }
  }

  // Bullet's btRayAabb2 with the signs of the direction fixed, its sums and comparisons
  // the same, behind the test against the ray's box.
  template <unsigned SX, unsigned SY, unsigned SZ>
  bool crosses(const btDbvtVolume& v) const {
    const btVector3& lo = v.Mins();
    const btVector3& hi = v.Maxs();
    if ((lo.x() > boxMax_.x()) | (hi.x() < boxMin_.x()) | (lo.y() > boxMax_.y()) | (hi.y() < boxMin_.y()) |
        (lo.z() > boxMax_.z()) | (hi.z() < boxMin_.z()))
      return false;
    const btVector3* bounds[2] = {&lo, &hi};
    btScalar tmin = (bounds[SX]->x() - from_.x()) * inverse_.x();
    btScalar tmax = (bounds[1 - SX]->x() - from_.x()) * inverse_.x();
    const btScalar tymin = (bounds[SY]->y() - from_.y()) * inverse_.y();
    const btScalar tymax = (bounds[1 - SY]->y() - from_.y()) * inverse_.y();
    if ((tmin > tymax) || (tymin > tmax)) return false;
    if (tymin > tmin) tmin = tymin;
    if (tymax < tmax) tmax = tymax;
    const btScalar tzmin = (bounds[SZ]->z() - from_.z()) * inverse_.z();
    const btScalar tzmax = (bounds[1 - SZ]->z() - from_.z()) * inverse_.z();
    if ((tmin > tzmax) || (tzmin > tmax)) return false;
    if (tzmin > tmin) tmin = tzmin;
    if (tzmax < tmax) tmax = tzmax;
    return tmin < lambdaMax_ && tmax > 0;
  }

  btVector3 from_, to_;
  btVector3 inverse_;
  unsigned signs_[3];
  btScalar lambdaMax_;
  btVector3 boxMin_, boxMax_;
};

bool usableRay(Engine& engine, Vec3 origin, Vec3 direction, float& maxDistance) {
  const float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length) || !std::isfinite(origin.x + origin.y + origin.z) ||
      std::isnan(maxDistance)) {
    engine.log().warn("ray cast skipped: origin ({}, {}, {}) and direction ({}, {}, {}) do not make a ray", origin.x,
                      origin.y, origin.z, direction.x, direction.y, direction.z);
    return false;
  }
  if (maxDistance <= 0) return false;
  maxDistance = std::min(maxDistance, kLongestRay);
  return true;
}

void castRay(PhysicsWorld::Internal& in, const PhysicsSettings& settings, Vec3 from, Vec3 to,
             btCollisionWorld::RayResultCallback& callback) {
  if (settings.ownRayWalk)
    RayWalk(bt::vec(from), bt::vec(to)).run(*in.broadphase, in.treeStack, callback);
  else
    in.world->rayTest(bt::vec(from), bt::vec(to), callback);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                                TriggerQuery triggers) {
  if (!usableRay(*engine_, origin, direction, maxDistance)) return std::nullopt;
  syncTransforms();
  const Vec3 to = origin + glm::normalize(direction) * maxDistance;
  RayCallback callback(origin, to, layerMask, triggers, false, nullptr);
  castRay(*in_, settings_, origin, to, callback);
  if (!callback.best().collider) return std::nullopt;
  return callback.best();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                                                 TriggerQuery triggers) {
  std::vector<RaycastHit> hits;
  if (!usableRay(*engine_, origin, direction, maxDistance)) return hits;
  syncTransforms();
  const Vec3 to = origin + glm::normalize(direction) * maxDistance;
  RayCallback callback(origin, to, layerMask, triggers, true, &hits);
  castRay(*in_, settings_, origin, to, callback);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->internalState()->serial < b.collider->internalState()->serial;
  });
  return hits;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask layerMask,
                                                   TriggerQuery triggers) {
  std::vector<Collider*> found;
  if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) {
    engine_->log().warn("sphere overlap skipped: radius {} at ({}, {}, {})", radius, center.x, center.y, center.z);
    return found;
  }
  syncTransforms();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(center)));
  OverlapCallback callback(probe, layerMask, triggers, found);
  in_->world->contactTest(&probe, callback);
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
    return a->internalState()->serial < b->internalState()->serial;
  });
  return found;
}

SceneObject* PhysicsWorld::pick(Vec2 screenPoint) {
  const Camera* camera = engine_->mainCamera();
  if (!camera) return nullptr;
  const Ray ray = camera->screenPointToRay(screenPoint);
  const auto hit = raycast(ray.origin, ray.direction, camera->farClip);
  return hit ? &hit->collider->sceneObject() : nullptr;
}

}  // namespace velmora
