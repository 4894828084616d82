#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactOrder.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TunedWorld.h"
#include "platform/physics/WorldInternals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace velmora {

using namespace physics_internal;

namespace {

struct Side {
  Rigidbody* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
};

Side sideOf(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kTagBody) {
    s.body = static_cast<Rigidbody*>(o->getUserPointer());
    s.dynamic = !s.body->isKinematic();
  } else if (o->getUserIndex() == kTagCollider) {
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    s.trigger = c->isTrigger();
    s.body = c->internalState()->body;  // as placed, not as the hierarchy may be by now
  }
  return s;
}

// Decides once per broadphase pair whether Bullet looks at it at all: triggers meet
// anything that belongs to a body, solid pairs need a dynamic body, and the parts of one
// body never meet each other. Whatever changes these answers takes the object out of the
// world and puts it back, so the pair is asked again.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Side a = sideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Side b = sideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
  }
};

// Visits 0 .. n-1 in bit-reversed order. Bullet's bounding-volume tree takes leaves one
// at a time; fed a track's colliders in their order along z it grows into a list and each
// insert walks all of it. Spread out, the same leaves keep the tree balanced.
template <class F>
void inSpreadOrder(size_t n, F visit) {
  unsigned bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    size_t r = 0;
    for (unsigned b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    if (r < n) visit(r);
  }
}

// What a component is to the world, known by its class. A scene's load asks it of every
// component, and of the components of every collider's parents, tens of thousands of
// times; dynamic_cast would walk the class tree comparing type names each time, where the
// answer is the same for every component of one class. A small table by class keeps it
// (a class that finds its slot taken is simply asked again).
enum PhysicsKind : unsigned { kKindNone = 0, kKindCollider = 1u << 0, kKindBody = 1u << 1 };

unsigned physicsKindOf(const Component& c) {
  struct Known {
    const std::type_info* type = nullptr;
    unsigned kind = kKindNone;
  };
  constexpr size_t kSlots = 128;
  thread_local std::array<Known, kSlots> known{};
  const std::type_info& type = typeid(c);
  Known& slot = known[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % kSlots];
  if (slot.type != &type) {
    slot.type = &type;
    slot.kind = (dynamic_cast<const Collider*>(&c) ? kKindCollider : kKindNone) |
                (dynamic_cast<const Rigidbody*>(&c) ? kKindBody : kKindNone);
  }
  return slot.kind;
}

}  // namespace

// A parked collider may be back in the world, waiting for the sync that places it.
int& PhysicsWorld::parkedIndexOf(Collider& c) { return (c.state_ ? *c.state_ : *c.spare_).parkedIndex; }

Collider* colliderOf(const btCollisionObject* object, int index) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kTagCollider) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kTagBody) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  const auto& solids = body->internalState()->solids;
  if (index >= 0 && static_cast<size_t>(index) < solids.size()) return solids[static_cast<size_t>(index)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

// ---- the world ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings)
    : engine_(&engine), settings_(settings), in_(std::make_unique<Internal>()) {
  in_->config = std::make_unique<btDefaultCollisionConfiguration>();
  in_->dispatcher = std::make_unique<btCollisionDispatcher>(in_->config.get());
  if (settings.exactTriggerSpheres)
    in_->triggerShapePairs = std::make_unique<TriggerShapePairs>(*in_->config, *in_->dispatcher);
  in_->broadphase = std::make_unique<btDbvtBroadphase>();
  in_->broadphase->m_deferedcollide = settings.deferredBroadphase;
  in_->broadphase->m_prediction = settings.broadphasePrediction;
  in_->broadphase->m_fupdates = settings.standingTreeUpkeep;
  if (settings.orderedContacts)
    in_->solver = std::make_unique<OrderedContactSolver>();
  else
    in_->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  in_->filter = std::make_unique<PairFilter>();
  in_->broadphase->getOverlappingPairCache()->setOverlapFilterCallback(in_->filter.get());
  in_->world =
      std::make_unique<TunedWorld>(in_->dispatcher.get(), in_->broadphase.get(), in_->solver.get(), in_->config.get(),
                                   in_->bodies, settings.boundsOnce, settings.islandsOfBodies);
  in_->world->setForceUpdateAllAabbs(settings.forceUpdateAllAabbs);
  in_->world->setGravity(bt::vec(gravity_));
  in_->colliders.reserve(1024);
  in_->dirtyColliders.reserve(1024);
  // Room for a busy step, so ordinary play never grows them.
  constexpr size_t kPairs = 128;
  in_->triggers.reserve(kPairs);
  in_->contacts.reserve(kPairs);
  in_->enters.reserve(kPairs);
  in_->exits.reserve(kPairs);
  in_->events.reserve(kPairs * 2);
  in_->removals.reserve(kPairs);
  in_->sweepHits.reserve(kPairs);
  in_->sweepRecords.reserve(kPairs);
  in_->pendingInserts.reserve(1024);
  in_->pendingBounds.reserve(1024);
  in_->pendingReturns.reserve(256);
  in_->leavingTriggers.reserve(64);
  in_->parked.reserve(1024);
  in_->treeStack.reserve(128);
  in_->bodies.reserve(256);
  in_->dirtyBodies.reserve(64);
  in_->wakingBodies.reserve(256);
  in_->wokenStatics.reserve(1024);
  engine.addModule(this);
}

PhysicsWorld::~PhysicsWorld() {
  engine_->removeModule(this);
  // Components outlive the world when the game ends with objects still about: they go
  // quietly, without events.
  for (HingeJoint* j : in_->joints) {
    if (j->state_ && j->state_->constraint) in_->world->removeConstraint(j->state_->constraint.get());
    j->state_.reset();
    j->world_ = nullptr;
  }
  for (Collider* c : in_->parked) {
    ColliderState& s = c->state_ ? *c->state_ : *c->spare_;
    in_->world->removeCollisionObject(s.object.get());
    s.parked = false;
    if (!c->state_) c->world_ = nullptr;
  }
  for (Collider* c : in_->colliders) {
    if (c->state_->object && c->state_->object->getBroadphaseHandle())
      in_->world->removeCollisionObject(c->state_->object.get());
    observe(*c, false);
  }
  for (Rigidbody* b : in_->bodies) {
    takeBodyOut(*b);
    observe(*b, false);
  }
  for (Collider* c : in_->colliders) {
    c->state_.reset();
    c->world_ = nullptr;
  }
  for (Rigidbody* b : in_->bodies) {
    b->state_.reset();
    b->world_ = nullptr;
  }
}

void PhysicsWorld::setGravity(Vec3 gravity) {
  gravity_ = gravity;
  in_->world->setGravity(bt::vec(gravity));
  // Bullet gives the new gravity only to awake bodies; every body should have it.
  for (Rigidbody* b : in_->bodies) applyBodyParameters(*b);
}

// ---- observing transforms ------------------------------------------------------------

namespace {

// Keeps the record in component order: components are numbered as they are added.
template <class T>
void recordEntry(Transform& t, std::vector<T*> TransformRecord::*list, T& entry, bool on) {
  TransformRecord* record = recordOf(t);
  if (!record) {
    if (!on) return;
    t.setSlot(std::make_unique<TransformRecord>());
    record = recordOf(t);
  }
  std::vector<T*>& v = record->*list;
  if (on) {
    const auto at = std::upper_bound(v.begin(), v.end(), &entry,
                                     [](const T* a, const T* b) { return a->creationOrder() < b->creationOrder(); });
    v.insert(at, &entry);
  } else {
    std::erase(v, &entry);
  }
  t.setObserved(!record->colliders.empty() || !record->bodies.empty());
}

}  // namespace

void PhysicsWorld::observe(Collider& c, bool on) {
  recordEntry(c.transform(), &TransformRecord::colliders, c, on);
  refreshOwnTurns(c.transform());
}

void PhysicsWorld::observe(Rigidbody& b, bool on) {
  recordEntry(b.transform(), &TransformRecord::bodies, b, on);
  refreshOwnTurns(b.transform());
}

// A turn of a transform alone leaves a static shape that looks the same from every side,
// about the object's origin, exactly where it was; a body on it or a carried collider
// (which keeps its turn in its place on the body) does need to hear of it. Asked again
// whenever the record changes and whenever one of its colliders is synchronised with a new
// shape, body or centre, which is when placements and centres take effect.
void PhysicsWorld::refreshOwnTurns(Transform& t) {
  const TransformRecord* record = recordOf(t);
  bool matter = record && !record->bodies.empty();
  if (record)
    for (const Collider* c : record->colliders) {
      const Placement p = c->state_->placement;
      const bool inPlace =
          c->rotationInvariant() && c->center() == Vec3{0, 0, 0} && (p == Placement::Static || p == Placement::None);
      if (!inPlace) matter = true;
    }
  t.setOwnTurnsObserved(matter);
}

void PhysicsWorld::transformChanged(Transform& changed, unsigned what) { markSubtree(changed, changed, what, nullptr); }

// Marks what lies below a changed transform. Colliders that belong to a body found on the
// way down move with that body and need nothing of their own, unless sizes changed; the
// body whose simulated pose is being written back is left alone altogether.
void PhysicsWorld::markSubtree(Transform& t, const Transform& changed, unsigned what, Rigidbody* bodyAbove) {
  if (!t.subtreeObserved()) return;
  const bool turnMovesNothingHere = &t == &changed && what == kChangedRotation && !t.ownTurnsObserved();
  if (const TransformRecord* record = recordOf(t); record && !turnMovesNothingHere) {
    for (Rigidbody* b : record->bodies) {
      if (b->world_ != this) continue;
      bodyAbove = b;
      if (b != writingBack_) markBody(*b, kBodyPose);
    }
    unsigned dirty = kDirtyPose;
    if (what & kChangedScale) dirty |= kDirtyShape;
    if (what & kChangedParent) dirty |= kDirtyAttach;
    for (Collider* c : record->colliders) {
      if (c->world_ != this) continue;
      const ColliderState& s = *c->state_;
      const bool carried = bodyAbove && s.body == bodyAbove && s.placement != Placement::None;
      if (carried && !(dirty & (kDirtyShape | kDirtyAttach))) continue;
      markCollider(*c, dirty);
    }
  }
  // A walker has nothing observed below it, and its list of children is not even read.
  if (t.observedBelow())
    for (Transform* child : t.children()) markSubtree(*child, changed, what, bodyAbove);
}

void PhysicsWorld::markCollidersBelow(Transform& t) {
  if (!t.subtreeObserved()) return;
  if (const TransformRecord* record = recordOf(t))
    for (Collider* c : record->colliders)
      if (c->world_ == this) markCollider(*c, kDirtyAttach | kDirtyPose);
  for (Transform* child : t.children()) markCollidersBelow(*child);
}

void PhysicsWorld::markCollider(Collider& c, unsigned dirty) {
  ColliderState& s = *c.state_;
  if (s.dirty == 0) {
    s.dirtyIndex = static_cast<int>(in_->dirtyColliders.size());
    in_->dirtyColliders.push_back(&c);
  }
  s.dirty |= dirty;
}

void PhysicsWorld::markBody(Rigidbody& b, unsigned dirty) {
  BodyState& s = *b.state_;
  if (s.dirty == 0) {
    s.dirtyIndex = static_cast<int>(in_->dirtyBodies.size());
    in_->dirtyBodies.push_back(&b);
  }
  s.dirty |= dirty;
}

// ---- colliders -------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  if (c.spare_) {
    // Back from its last stay: everything as new but the Bullet object and the shape.
    ColliderState& s = *c.spare_;
    std::unique_ptr<btCollisionShape> shape = std::move(s.shape);
    std::unique_ptr<btCollisionObject> object = std::move(s.object);
    const Vec3 shapeScale = s.shapeScale;
    const bool shapeCurrent = s.shapeCurrent;
    const bool parked = s.parked;
    const Placement parkedAs = s.parkedAs;
    const int parkedIndex = s.parkedIndex;
    s = ColliderState{};
    s.shape = std::move(shape);
    s.object = std::move(object);
    s.shapeScale = shapeScale;
    s.shapeCurrent = shapeCurrent;
    s.parked = parked;
    s.parkedAs = parkedAs;
    s.parkedIndex = parkedIndex;
    c.state_ = std::move(c.spare_);
  } else {
    c.state_ = std::make_unique<ColliderState>();
  }
  c.state_->serial = in_->nextSerial++;
  c.state_->registryIndex = static_cast<int>(in_->colliders.size());
  in_->colliders.push_back(&c);
  observe(c, true);
  ++stats_.colliders;
  const int layer = c.sceneObject().layer();
  if (layer < 0 || layer > 31)
    engine_->log().warn("collider on '{}' has layer {}, outside 0 to 31: no layer mask selects it", c.name(), layer);
  markCollider(c, kDirtyShape | kDirtyAttach | kDirtyPose);
}

void PhysicsWorld::afterSceneLoad() {
  for (const auto& o : engine_->objects())
    for (const auto& component : o->components()) {
      const unsigned kind = physicsKindOf(*component);
      if (kind & kKindCollider)
        prepare(static_cast<Collider&>(*component));
      else if (kind & kKindBody)
        prepare(static_cast<Rigidbody&>(*component));
    }
}

namespace {

bool carriedByABody(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    for (const auto& component : p->sceneObject().components())
      if ((physicsKindOf(*component) & kKindBody) && !component->destroyed()) return true;
  return false;
}

// The record of the transform, with room for every collider and body the object has.
void prepareRecord(Transform& t) {
  if (!recordOf(t)) t.setSlot(std::make_unique<TransformRecord>());
  TransformRecord& record = *recordOf(t);
  size_t colliders = 0, bodies = 0;
  for (const auto& component : t.sceneObject().components()) {
    const unsigned kind = physicsKindOf(*component);
    if (kind & kKindCollider) ++colliders;
    if (kind & kKindBody) ++bodies;
  }
  record.colliders.reserve(colliders);
  record.bodies.reserve(bodies);
}

}  // namespace

// What its first entry would make: the records, the shape at the scale it has, and the
// Bullet object of one that will stand on its own. Entering then finds them as a collider
// back from a stay finds its own (see addCollider).
void PhysicsWorld::prepare(Collider& c) {
  if (c.state_ || c.spare_ || c.sceneObject().markedForDestroy()) return;
  auto s = std::make_unique<ColliderState>();
  s->shapeScale = c.transform().lossyScale();
  s->shape = c.createShape(s->shapeScale);
  s->shapeCurrent = s->shape != nullptr;
  if (s->shape && !carriedByABody(c.transform())) {
    s->object = std::make_unique<btCollisionObject>();
    s->object->setUserPointer(&c);
    s->object->setUserIndex(kTagCollider);
  }
  c.spare_ = std::move(s);
  prepareRecord(c.transform());
}

void PhysicsWorld::prepare(Rigidbody& b) {
  if (b.state_ || b.spare_ || b.sceneObject().markedForDestroy()) return;
  b.spare_ = std::make_unique<BodyState>();
  // Room for the colliders it will carry, a few as a rule.
  b.spare_->solids.reserve(4);
  b.spare_->triggers.reserve(4);
  prepareRecord(b.transform());
}

void PhysicsWorld::removeCollider(Collider& c, bool report) {
  ColliderState& s = *c.state_;
  const std::uint32_t serial = s.serial;
  swapRemove(in_->dirtyColliders, s.dirtyIndex, [](Collider& x) -> int& { return x.state_->dirtyIndex; });
  std::erase(in_->pendingReturns, &c);
  unplace(c, true);
  swapRemove(in_->colliders, s.registryIndex, [](Collider& x) -> int& { return x.state_->registryIndex; });
  observe(c, false);
  --stats_.colliders;
  in_->contacts.remove(serial, nullptr);
  const size_t first = in_->removals.size();
  in_->triggers.remove(serial, report ? &in_->removals : nullptr);
  c.spare_ = std::move(c.state_);
  // The exits go out last: a receiver may switch this very collider on again.
  for (size_t i = first; i < in_->removals.size(); ++i) {
    const PairRecord r = in_->removals[i];
    Collider& other = r.a == &c ? *r.b : *r.a;
    const std::uint32_t otherSerial = r.a == &c ? r.serialB : r.serialA;
    if (other.state_ && other.state_->serial == otherSerial) deliverTo(other, c, kEventExit, nullptr, r.b == &c);
  }
  in_->removals.resize(first);
}

void PhysicsWorld::colliderChanged(Collider& c, unsigned dirty) {
  if (c.state_) markCollider(c, dirty);
}

Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (const TransformRecord* record = recordOf(*t))
      for (Rigidbody* b : record->bodies)
        if (b->world_ == this) return b;
  return nullptr;
}

void PhysicsWorld::rebuildShape(Collider& c) {
  ColliderState& s = *c.state_;
  const Vec3 scale = c.transform().lossyScale();
  // Coming back unchanged: the shape it left with is the one it would get.
  if (s.placement == Placement::None && s.shape && s.shapeCurrent && scale == s.shapeScale) return;
  // A parked object must not keep a shape that goes away.
  if (s.parked) dropParked(c);
  s.shapeScale = scale;
  std::unique_ptr<btCollisionShape> shape = c.createShape(s.shapeScale);
  ++stats_.shapesBuilt;
  if (!shape) {
    unplace(c);
    if (s.shape) in_->retiredShapes.push_back(std::move(s.shape));
    return;
  }
  switch (s.placement) {
    case Placement::Static:
    case Placement::BodyTrigger:
      s.object->setCollisionShape(shape.get());
      if (s.object->getBroadphaseHandle()) {
        // Pair algorithms remember the shape they were made for.
        in_->broadphase->getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                        in_->dispatcher.get());
        s.reachPending = false;
        in_->pendingBounds.push_back(s.object.get());
      }
      if (s.placement == Placement::Static)
        wake(c);
      else
        wake(*s.body);
      break;
    case Placement::BodyChild:
      markBody(*s.body, kBodyCompound);
      break;
    case Placement::None:
      break;
  }
  if (s.shape) in_->retiredShapes.push_back(std::move(s.shape));
  s.shape = std::move(shape);
  s.shapeCurrent = true;
}

void PhysicsWorld::resolveAttachment(Collider& c) {
  ColliderState& s = *c.state_;
  Rigidbody* body = findBody(c);
  Placement want = Placement::None;
  if (s.shape) want = !body ? Placement::Static : (c.isTrigger() ? Placement::BodyTrigger : Placement::BodyChild);
  if (s.parked && want != s.parkedAs) dropParked(c);
  if (want == s.placement && body == s.body && !(s.dirty & kDirtyReplace)) return;
  unplace(c);
  s.body = want == Placement::None ? nullptr : body;
  if (want == Placement::BodyChild) {
    s.placement = Placement::BodyChild;
    body->state_->solids.push_back(&c);
    markBody(*body, kBodyCompound);
    return;
  }
  if (want != Placement::None) {
    s.placement = want;
    placeStandalone(c);
  }
}

void PhysicsWorld::placeStandalone(Collider& c) {
  ColliderState& s = *c.state_;
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserPointer(&c);
    s.object->setUserIndex(kTagCollider);
  }
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  // Placed afresh, it is given its own box (or keeps, parked, whatever box it had).
  s.reachGiven = false;
  s.reachPending = false;
  int flags = 0;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (s.placement == Placement::Static) {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o.forceActivationState(settings_.staticsAsleep ? ISLAND_SLEEPING : ACTIVE_TAG);
  } else {
    s.body->state_->triggers.push_back(&c);
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.forceActivationState(maySleep(*s.body) ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  }
  o.setCollisionFlags(flags);
  // Whatever comes in meets its neighbours at least once.
  if (s.placement == Placement::Static)
    wake(c);
  else
    wake(*s.body);
  const btTransform frame = colliderFrame(c);
  const bool moved = !bt::sameFrame(frame, o.getWorldTransform());
  o.setWorldTransform(frame);
  o.setInterpolationWorldTransform(frame);
  s.posed = true;
  s.lastPosition = bt::vec(frame.getOrigin());
  s.lastRotation = c.transform().rotation();
  if (s.placement == Placement::BodyTrigger) s.local = bodyFrame(*s.body).inverse() * frame;
  if (!s.parked) {
    in_->pendingInserts.push_back(&c);
    return;
  }
  swapRemove(in_->parked, s.parkedIndex, parkedIndexOf);
  s.parked = false;
  btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
  const bool isStatic = s.placement == Placement::Static;
  proxy.m_collisionFilterGroup = isStatic ? kGroupStatic : kGroupCarried;
  proxy.m_collisionFilterMask = isStatic ? kMaskStatic : kMaskAll;
  // Safe to renumber: a parked object has no pairs.
  proxy.m_uniqueId = proxyIdBefore(s.serial) + 1;
  if (moved)
    in_->pendingBounds.push_back(&o);
  else
    in_->pendingReturns.push_back(&c);
}

namespace {

// A moved static collider's reach, in its half sizes, where the layer alone refreshes the
// bounds of static colliders.
float moverReachOf(const PhysicsSettings& s) { return s.boundsOnce && !s.forceUpdateAllAabbs ? s.moverReach : 0.0f; }

// Pairs a returning collider with what its box meets, as Bullet pairs a new one.
class ReturnPairing : public btDbvt::ICollide {
 public:
  ReturnPairing(btBroadphaseProxy& self, btOverlappingPairCache& pairs) : self_(self), pairs_(pairs) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (other != &self_) pairs_.addOverlappingPair(&self_, other);
  }

 private:
  btBroadphaseProxy& self_;
  btOverlappingPairCache& pairs_;
};

}  // namespace

// A collider that returns where it left is found by nobody in the broadphase (neither it
// nor its neighbours move), so its pairs are looked for here; one that moved while away
// gets its new bounds, and the broadphase pairs it as it does anything that moves.
void PhysicsWorld::returnParked() {
  btDbvtBroadphase& broadphase = *in_->broadphase;
  for (Collider* c : in_->pendingReturns) {
    btBroadphaseProxy& proxy = *c->state_->object->getBroadphaseHandle();
    ReturnPairing pairing(proxy, *broadphase.getOverlappingPairCache());
    const btDbvtVolume box = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    // Both of the broadphase's trees, the moving and the standing, with a stack kept for it
    // (Bullet's own box query takes one from the heap each time).
    for (btDbvt& tree : broadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, box, in_->treeStack, pairing);
  }
  in_->pendingReturns.clear();
}

void PhysicsWorld::park(Collider& c) {
  ColliderState& s = *c.state_;
  btCollisionObject& o = *s.object;
  btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
  proxy.m_collisionFilterGroup = 0;
  proxy.m_collisionFilterMask = 0;
  in_->broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(&proxy, in_->dispatcher.get());
  o.forceActivationState(ISLAND_SLEEPING);
  s.parked = true;
  s.parkedAs = s.placement;
  s.parkedIndex = static_cast<int>(in_->parked.size());
  in_->parked.push_back(&c);
}

void PhysicsWorld::dropParked(Collider& c) {
  ColliderState& s = c.state_ ? *c.state_ : *c.spare_;
  if (!s.parked) return;
  in_->world->removeCollisionObject(s.object.get());
  swapRemove(in_->parked, s.parkedIndex, parkedIndexOf);
  s.parked = false;
  s.parkedAs = Placement::None;
}

void PhysicsWorld::insertPending() {
  auto& pending = in_->pendingInserts;
  inSpreadOrder(pending.size(), [&](size_t i) {
    ColliderState& s = *pending[i]->state_;
    const bool isStatic = s.placement == Placement::Static;
    in_->broadphase->m_gid = proxyIdBefore(s.serial);
    in_->world->addCollisionObject(s.object.get(), isStatic ? kGroupStatic : kGroupCarried,
                                   isStatic ? kMaskStatic : kMaskAll);
  });
  pending.clear();
}

void PhysicsWorld::updatePendingBounds() {
  auto& pending = in_->pendingBounds;
  // The state of the collider a pending object stands for, in the world or just gone.
  const auto stateOfObject = [](const btCollisionObject& o) -> ColliderState& {
    Collider& c = *static_cast<Collider*>(o.getUserPointer());
    return c.state_ ? *c.state_ : *c.spare_;
  };
  inSpreadOrder(pending.size(), [&](size_t i) {
    // A collider taken out again during the same sync has no proxy to update.
    btCollisionObject& o = *pending[i];
    if (!o.getBroadphaseHandle()) return;
    // An object may be listed twice: each of its entries gives it the same box.
    ColliderState& s = stateOfObject(o);
    if (s.reachPending)
      in_->broadphase->setAabb(o.getBroadphaseHandle(), s.reachMin, s.reachMax, in_->dispatcher.get());
    else
      in_->world->updateSingleAabb(&o);
    s.reachGiven = s.reachPending;
  });
  for (const btCollisionObject* o : pending) stateOfObject(*o).reachPending = false;
  pending.clear();
}

void PhysicsWorld::unplace(Collider& c, bool leaving) {
  ColliderState& s = *c.state_;
  // Parked: a collider switched off alone or with its own object, which comes back where it
  // was. One leaving with a whole branch (a theme switched off) leaves Bullet's world too,
  // so that Bullet's passes over its objects see only what is about; one destroyed with its
  // object never comes back.
  const SceneObject& o = c.sceneObject();
  const bool parks = leaving && settings_.parkLeavers && (!o.activeSelf() || !c.enabled()) && !o.markedForDestroy();
  switch (s.placement) {
    case Placement::Static:
    case Placement::BodyTrigger:
      if (!s.object->getBroadphaseHandle())
        std::erase(in_->pendingInserts, &c);
      else if (parks)
        park(c);
      else
        in_->world->removeCollisionObject(s.object.get());
      if (s.woken) {
        std::erase(in_->wokenStatics, &c);
        s.woken = false;
      }
      if (s.placement == Placement::BodyTrigger) std::erase(s.body->state_->triggers, &c);
      break;
    case Placement::BodyChild:
      std::erase(s.body->state_->solids, &c);
      // At once: the compound must not keep a shape that may go away before the next sync.
      rebuildCompound(*s.body);
      break;
    case Placement::None:
      break;
  }
  s.placement = Placement::None;
  s.body = nullptr;
  s.child = -1;
  s.posed = false;
}

void PhysicsWorld::pushColliderPose(Collider& c) {
  ColliderState& s = *c.state_;
  if (s.placement == Placement::None) return;
  const Transform& t = c.transform();
  // A collider at its transform's origin (a walker's) takes the world
  // position and rotation the transform keeps apart from its matrix: two dozen walkers move
  // every desert frame, and building each one's matrix here was most of what they cost.
  const bool atOrigin = c.center() == Vec3{0, 0, 0};
  const Vec3 position = atOrigin ? t.position() : t.transformPoint(c.center());
  const Quat rotation = atOrigin ? t.rotationWithoutMatrix() : t.rotation();
  if (s.placement != Placement::Static) {
    // Carried colliders keep their place on the body; only that place matters.
    const btTransform local = bodyFrame(*s.body).inverse() * bt::frame(position, rotation);
    if (bt::sameFrame(local, s.local)) return;
    s.local = local;
    if (s.placement == Placement::BodyChild) {
      s.body->state_->compound->updateChildTransform(s.child, local, false);
      markBody(*s.body, kBodyChildMoved);
    } else {
      s.object->setWorldTransform(s.body->state_->pose * local);
      s.reachPending = false;
      in_->pendingBounds.push_back(s.object.get());
    }
    wake(*s.body);
    return;
  }
  const bool same = s.posed && position == s.lastPosition && (c.rotationInvariant() || rotation == s.lastRotation);
  if (same) {
    ++stats_.posesUnchanged;
    return;
  }
  // A collider that moves without turning (a walker) keeps the basis it was given with
  // that very rotation last time: only the origin is new, and no rotation matrix is built.
  // The rotation is compared bit for bit, so the basis kept is the one it would build.
  const bool turned = !s.posed || std::memcmp(&rotation, &s.lastRotation, sizeof rotation) != 0;
  const btTransform frame =
      turned ? bt::frame(position, rotation) : btTransform(s.object->getWorldTransform().getBasis(), bt::vec(position));
  const Vec3 motion = s.posed ? position - s.lastPosition : Vec3{0, 0, 0};
  s.posed = true;
  s.lastPosition = position;
  s.lastRotation = rotation;
  s.object->setWorldTransform(frame);
  s.object->setInterpolationWorldTransform(frame);
  wake(c);
  ++stats_.posesPushed;
  const float reach = moverReachOf(settings_);
  if (reach <= 0) {
    in_->pendingBounds.push_back(s.object.get());
    return;
  }
  // The box Bullet would give it, as its own refresh of bounds makes it.
  btVector3 lo, hi;
  s.object->getCollisionShape()->getAabb(frame, lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  const bool inside = s.reachGiven && lo.x() >= s.reachMin.x() && lo.y() >= s.reachMin.y() &&
                      lo.z() >= s.reachMin.z() && hi.x() <= s.reachMax.x() && hi.y() <= s.reachMax.y() &&
                      hi.z() <= s.reachMax.z();
  if (inside) {
    ++stats_.movesWithinReach;
    return;
  }
  // Ahead of it along each axis it moves on.
  const btVector3 grow = (hi - lo) * (btScalar(0.5) * reach);
  s.reachMin = lo;
  s.reachMax = hi;
  for (int k = 0; k < 3; ++k) {
    if (motion[k] < 0) s.reachMin[k] -= grow[k];
    if (motion[k] > 0) s.reachMax[k] += grow[k];
  }
  s.reachPending = true;
  in_->pendingBounds.push_back(s.object.get());
}

// ---- sync ------------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
  if (in_->dirtyColliders.empty() && in_->dirtyBodies.empty()) {
    formJoints();
    return;
  }
  // Shapes and placement first: compounds are rebuilt once with all their new children.
  for (Collider* c : in_->dirtyColliders) {
    ColliderState& s = *c->state_;
    if (s.dirty & kDirtyShape) rebuildShape(*c);
    if (s.dirty & (kDirtyAttach | kDirtyReplace | kDirtyShape)) resolveAttachment(*c);
  }
  for (size_t i = 0; i < in_->dirtyBodies.size(); ++i) {
    Rigidbody& b = *in_->dirtyBodies[i];
    if (b.state_->dirty & kBodyCompound) {
      rebuildCompound(b);
      b.state_->dirty &= ~kBodyCompound;
    }
  }
  in_->retiredShapes.clear();
  insertPending();
  returnParked();
  for (Collider* c : in_->dirtyColliders) {
    pushColliderPose(*c);
    // A collider only moved (a walker, every frame) keeps its placement, shape and centre,
    // and so what a turn of its transform means.
    if (c->state_->dirty & (kDirtyShape | kDirtyAttach | kDirtyReplace | kDirtyCentre)) refreshOwnTurns(c->transform());
    c->state_->dirty = 0;
    c->state_->dirtyIndex = -1;
  }
  in_->dirtyColliders.clear();
  updatePendingBounds();
  for (Rigidbody* b : in_->dirtyBodies) {
    BodyState& s = *b->state_;
    if (s.dirty & kBodyChildMoved) {
      s.compound->recalculateLocalAabb();
      in_->world->updateSingleAabb(s.body.get());
    }
    if (s.dirty & kBodyPose) pushBodyPose(*b);
    s.dirty = 0;
    s.dirtyIndex = -1;
  }
  in_->dirtyBodies.clear();
  formJoints();
}

}  // namespace velmora
