#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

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
    // order Bullet's tree offers them in. Bullet's shape tests report only hits nearer than
    // the fraction the callback holds, so it holds the next fraction above the best one:
    // a hit at the same distance on an object offered later still comes here.
    const bool nearer =
        !best_.collider || r.m_hitFraction < bestFraction_ ||
        (r.m_hitFraction == bestFraction_ && c->internalState()->serial < best_.collider->internalState()->serial);
    if (nearer) {
      best_ = hit;
      bestFraction_ = r.m_hitFraction;
      m_closestHitFraction = std::nextafter(bestFraction_, btScalar(2));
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
  btScalar bestFraction_ = 1;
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
bool wellInsideSphere(const btSphereShape& sphere, const btVector3& centre, const btVector3& from) {
  const btVector3 far = from.absolute() + centre.absolute();
  const btScalar inner = 0.9f * sphere.getRadius() - 1e-5f * std::max({far.x(), far.y(), far.z(), btScalar(1)});
  return inner > 0 && (from - centre).length2() < inner * inner;
}

bool startsWellInside(const btCollisionShape& shape, const btTransform& frame, const btVector3& from) {
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    return wellInsideSphere(static_cast<const btSphereShape&>(shape), frame.getOrigin(), from);
  if (!shape.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  if (compound.getNumChildShapes() == 0) return false;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const btCollisionShape& child = *compound.getChildShape(i);
    const btTransform& place = compound.getChildTransform(i);
    // A sphere needs only where its centre is.
    const bool inside = child.getShapeType() == SPHERE_SHAPE_PROXYTYPE
                            ? wellInsideSphere(static_cast<const btSphereShape&>(child), frame(place.getOrigin()), from)
                            : startsWellInside(child, frame * place, from);
    if (!inside) return false;
  }
  return true;
}

// The objects a ray from `from` to `to` may meet, offered to `callback` as Bullet's own ray
// test offers them: the broadphase's tree of moving objects, then its tree of standing
// ones, each depth first with a node's second child before its first, a node taken when
// Bullet's ray-box test takes it, and no more objects once a hit at the ray's origin is
// found; an object the ray starts well inside of (see startsWellInside) is passed over.
class RayWalk {
 public:
  RayWalk(const btVector3& from, const btVector3& to) : from_(from), to_(to) {
    // As Bullet's ray test works them out, to the bit.
    btVector3 direction = to - from;
    direction.normalize();
    btScalar inverse[3];
    for (int i = 0; i < 3; ++i)
      inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    lambdaMax_ = _mm_set_ss(direction.dot(to - from));
    from4_ = _mm_setr_ps(from.x(), from.y(), from.z(), 0);
    inverse4_ = _mm_setr_ps(inverse[0], inverse[1], inverse[2], 0);
  }

  void run(btDbvtBroadphase& broadphase, btNodeStack& stack, btCollisionWorld::RayResultCallback& callback) const {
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
        if (!crosses(node->volume)) continue;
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

 private:
  // Bullet's btRayAabb2, its three slabs at once. A slab's entering and leaving parameters
  // are the same two products, the smaller and the larger (the sign of the direction picks
  // them there), and its rejections, one slab against the next, come to the latest entry
  // lying after the earliest leaving: the same answer for every box whose low corner is
  // below its high one (every box of the trees), with no rounding of its own.
  bool crosses(const btDbvtVolume& v) const {
    const __m128 low = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Mins().x()), from4_), inverse4_);
    const __m128 high = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&v.Maxs().x()), from4_), inverse4_);
    const __m128 enter = _mm_min_ps(low, high);
    const __m128 leave = _mm_max_ps(low, high);
    // Over x, y and z alone: the fourth lane is no part of a box.
    const __m128 latestEntry = _mm_max_ss(_mm_max_ss(enter, _mm_shuffle_ps(enter, enter, _MM_SHUFFLE(1, 1, 1, 1))),
                                          _mm_movehl_ps(enter, enter));
    const __m128 earliestLeave = _mm_min_ss(_mm_min_ss(leave, _mm_shuffle_ps(leave, leave, _MM_SHUFFLE(1, 1, 1, 1))),
                                            _mm_movehl_ps(leave, leave));
    return _mm_comile_ss(latestEntry, earliestLeave) && _mm_comilt_ss(latestEntry, lambdaMax_) &&
           _mm_comigt_ss(earliestLeave, _mm_setzero_ps());
  }

  btVector3 from_, to_;
  __m128 from4_, inverse4_, lambdaMax_;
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
