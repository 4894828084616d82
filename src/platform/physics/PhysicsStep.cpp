#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace velmora {

namespace {

// A solid pair this close counts as touching for a new contact; once touching, the pair
// stays so while Bullet keeps any point for it, so a resting body reports once.
constexpr float kContactSlop = 0.01f;

bool current(const Collider& c, std::uint32_t serial) {
  return c.internalState() && c.internalState()->serial == serial;
}

Vec3 stepStartVelocity(const Collider& c) {
  const Rigidbody* b = c.attachedRigidbody();
  return b && b->internalState() ? b->internalState()->stepStartVelocity : Vec3{0, 0, 0};
}

// Everything a continuous body's collider crosses on its way through the step: triggers
// anywhere and solid static colliders. Other bodies meet it in the discrete test.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const Rigidbody& body, std::vector<PhysicsWorld::Internal::SweepHit>& hits)
      : body_(body), hits_(hits) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() != kTagCollider) return false;
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    return c->internalState() && c->internalState()->body != &body_;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    auto* c = static_cast<Collider*>(r.m_hitCollisionObject->getUserPointer());
    btVector3 n = r.m_hitNormalLocal;
    if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
    for (auto& h : hits_) {
      if (h.target != c) continue;
      if (r.m_hitFraction < h.fraction) h = {c, r.m_hitFraction, bt::vec(r.m_hitPointLocal), bt::vec(n)};
      return m_closestHitFraction;
    }
    hits_.push_back({c, r.m_hitFraction, bt::vec(r.m_hitPointLocal), bt::vec(n)});
    // Leaving the closest fraction alone keeps every later hit coming.
    return m_closestHitFraction;
  }

 private:
  const Rigidbody& body_;
  std::vector<PhysicsWorld::Internal::SweepHit>& hits_;
};

}  // namespace

void PhysicsWorld::fixedStep(float dt) {
  syncTransforms();
  for (Rigidbody* b : in_->bodies) {
    BodyState& s = *b->state_;
    s.stepStart = s.body->getWorldTransform();
    s.stepStartVelocity = bt::vec(s.body->getLinearVelocity());
  }
  forgetTriggerPoints();
  // One Bullet step per fixed step, never split or interpolated.
  in_->world->stepSimulation(dt, 0);
  ++stats_.steps;
  settleSleepers();
  writeBack();
  in_->triggers.begin();
  in_->contacts.begin();
  sweepContinuousBodies();
  gatherPairs();
  deliverEvents();
}

// A trigger pair asks only whether the two overlap now, and Bullet's manifolds keep the
// points of earlier steps while they look valid: it drops a point whose sides part or slide
// apart, but not one whose sides move further into each other along the contact normal. A
// trigger that jumps through what it touched (a recycled obstacle put ahead of a coin it
// stood on) would keep "overlapping" through that point until the broadphase drops the
// pair, which happens sooner or later depending on how the broadphase keeps its books. So
// the pairs of a trigger that the coming step tests afresh start from no points; those it
// does not test (both sides asleep, nothing moved) keep theirs.
void PhysicsWorld::forgetTriggerPoints() {
  btCollisionDispatcher& d = *in_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (m->getNumContacts() == 0 || (a->hasContactResponse() && b->hasContactResponse())) continue;
    if (a->isActive() || b->isActive()) m->clearManifold();
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* b : in_->bodies) {
    if (b->isKinematic_) continue;
    BodyState& s = *b->state_;
    const btTransform now = s.body->getWorldTransform();
    if (bt::sameFrame(now, s.pose)) continue;
    const bool moved = now.getOrigin() != s.pose.getOrigin();
    // A body that may not turn keeps the rotation its transform has, free of the
    // rounding Bullet adds when it renormalises.
    const bool turned = (b->constraints_ & kFreezeRotation) != kFreezeRotation &&
                        !bt::sameFrame(btTransform(now.getBasis()), btTransform(s.pose.getBasis()));
    s.pose = now;
    writingBack_ = b;
    if (moved) b->transform().setPosition(bt::vec(now.getOrigin()));
    if (turned) b->transform().setRotation(bt::quat(now.getRotation()));
    writingBack_ = nullptr;
    // Queries before the next step should find the body where it is.
    in_->world->updateSingleAabb(s.body.get());
    moveAttachedTriggers(*b);
  }
}

// A continuous body sweeps each convex collider from where the step began to where it
// ended. Bullet's own motion clamping works only for single convex shapes, and bodies
// here are compounds, so the clamping happens here too: a solid collider that runs into a
// solid static collider with more than kBlockSlack of its motion still to go stops where
// it met it, and nothing beyond that point counts as crossed. Shorter overlaps are left to
// the contact solver.
void PhysicsWorld::sweepContinuousBodies() {
  constexpr float kBlockSlack = 0.1f;
  auto& staged = in_->sweepRecords;
  for (Rigidbody* b : in_->bodies) {
    if (b->isKinematic_ || b->detection_ != CollisionDetectionMode::Continuous) continue;
    BodyState& s = *b->state_;
    if (bt::sameFrame(s.stepStart, s.pose)) continue;
    const btTransform start = s.stepStart, end = s.pose;
    staged.clear();
    float stop = 1;
    std::uint32_t stopSerial = 0;
    btVector3 stopNormal(0, 0, 0);
    for (int group = 0; group < 2; ++group) {
      for (Collider* c : group == 0 ? s.solids : s.triggers) {
        if (!c->convex()) continue;
        ColliderState& cs = *c->state_;
        const auto* shape = static_cast<const btConvexShape*>(cs.shape.get());
        const btTransform from = start * cs.local, to = end * cs.local;
        const btVector3 motion = to.getOrigin() - from.getOrigin();
        in_->sweepHits.clear();
        SweepCallback callback(*b, in_->sweepHits);
        in_->world->convexSweepTest(shape, from, to, callback);
        for (const auto& h : in_->sweepHits) {
          Collider& other = *h.target;
          const bool trigger = c->isTrigger() || other.isTrigger();
          staged.push_back(
              {PairRecord::make(*c, cs.serial, other, other.state_->serial, h.point, h.normal, 0, h.fraction, true),
               trigger});
          const bool blocks = !trigger && h.fraction > 0 && bt::vec(h.normal).dot(motion) < 0 &&
                              (1 - h.fraction) * motion.length() > kBlockSlack;
          // Of two met at once, the one that entered the world first stops the body.
          const std::uint32_t serial = other.state_->serial;
          if (blocks && (h.fraction < stop || (h.fraction == stop && serial < stopSerial))) {
            stop = h.fraction;
            stopSerial = serial;
            stopNormal = bt::vec(h.normal);
          }
        }
      }
    }
    for (const auto& [record, trigger] : staged) {
      if (record.time > stop) continue;
      (trigger ? in_->triggers : in_->contacts).add(record);
    }
    if (stop < 1) clampContinuousBody(*b, stop, stopNormal);
  }
}

void PhysicsWorld::clampContinuousBody(Rigidbody& b, float fraction, const btVector3& normal) {
  BodyState& s = *b.state_;
  btTransform at;
  at.setOrigin(s.stepStart.getOrigin().lerp(s.pose.getOrigin(), fraction));
  at.setRotation(s.stepStart.getRotation().slerp(s.pose.getRotation(), fraction));
  btRigidBody& body = *s.body;
  body.setCenterOfMassTransform(at);
  // Keep the slide along the obstacle, lose the part that drives into it.
  const btVector3 v = body.getLinearVelocity();
  const btScalar into = v.dot(normal);
  if (into < 0) body.setLinearVelocity(v - normal * into);
  const btTransform written = s.pose;
  s.pose = at;
  writingBack_ = &b;
  if (at.getOrigin() != written.getOrigin()) b.transform().setPosition(bt::vec(at.getOrigin()));
  if ((b.constraints_ & kFreezeRotation) != kFreezeRotation) b.transform().setRotation(bt::quat(at.getRotation()));
  writingBack_ = nullptr;
  in_->world->updateSingleAabb(&body);
  moveAttachedTriggers(b);
}

void PhysicsWorld::gatherPairs() {
  btCollisionDispatcher& d = *in_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->state_ || !c1->state_) continue;
      const float distance = pt.getDistance();
      const Vec3 point = bt::vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      const Vec3 normal = bt::vec(pt.m_normalWorldOnB);  // from body 1 towards body 0
      if (c0->isTrigger() || c1->isTrigger()) {
        if (distance > 0) continue;
        in_->triggers.add(
            PairRecord::make(*c0, c0->state_->serial, *c1, c1->state_->serial, point, normal, distance, 0, true));
      } else {
        in_->contacts.add(PairRecord::make(*c0, c0->state_->serial, *c1, c1->state_->serial, point, normal, distance, 0,
                                           distance <= kContactSlop));
      }
    }
  }
}

void PhysicsWorld::deliverEvents() {
  auto& enters = in_->enters;
  auto& exits = in_->exits;
  auto& events = in_->events;
  enters.clear();
  exits.clear();
  events.clear();
  in_->triggers.finish(&enters, &exits);
  for (auto& r : enters) r.kind = kEventEnter;
  const size_t triggerEnters = enters.size();
  in_->contacts.finish(&enters, nullptr);
  for (size_t i = triggerEnters; i < enters.size(); ++i) enters[i].kind = kEventContact;
  std::sort(enters.begin(), enters.end(), [](const PairRecord& x, const PairRecord& y) {
    if (x.time != y.time) return x.time < y.time;
    if (x.key != y.key) return x.key < y.key;
    return x.kind < y.kind;
  });
  for (auto& r : exits) {
    r.kind = kEventExit;
    events.push_back(r);
  }
  events.insert(events.end(), enters.begin(), enters.end());
  for (const PairRecord& r : in_->triggers.pairs()) {
    events.push_back(r);
    events.back().kind = kEventStay;
  }
  // Receivers may switch colliders off or on as they go: each side is told only while its
  // collider is still the one that took part in the step.
  for (size_t i = 0; i < events.size(); ++i) {
    const PairRecord r = events[i];
    if (r.kind == kEventExit) {
      if (current(*r.a, r.serialA)) deliverTo(*r.a, *r.b, r.kind, &r, true);
      if (current(*r.b, r.serialB)) deliverTo(*r.b, *r.a, r.kind, &r, false);
      continue;
    }
    if (!current(*r.a, r.serialA) || !current(*r.b, r.serialB)) continue;
    // A trigger volume hears of a visitor before the visitor hears of it: a visitor that
    // takes what it touched (a runner collecting a coin switches the coin off) must not
    // keep the volume from seeing the touch.
    const bool volumeFirst = r.kind != kEventContact && r.b->isTrigger() && !r.a->isTrigger();
    Collider& first = volumeFirst ? *r.b : *r.a;
    Collider& second = volumeFirst ? *r.a : *r.b;
    const std::uint32_t firstSerial = volumeFirst ? r.serialB : r.serialA;
    const std::uint32_t secondSerial = volumeFirst ? r.serialA : r.serialB;
    deliverTo(first, second, r.kind, &r, !volumeFirst);
    if (!current(first, firstSerial) || !current(second, secondSerial)) continue;
    deliverTo(second, first, r.kind, &r, volumeFirst);
  }
}

void PhysicsWorld::deliverTo(Collider& self, Collider& other, int kind, const PairRecord* contact, bool selfIsA) {
  Collision collision;
  if (kind == kEventContact && contact) {
    collision.collider = &other;
    collision.sceneObject = &other.sceneObject();
    collision.rigidbody = other.attachedRigidbody();
    collision.point = contact->point;
    collision.normal = selfIsA ? contact->normal : -contact->normal;
    collision.relativeVelocity = stepStartVelocity(other) - stepStartVelocity(self);
  }
  SceneObject* targets[2] = {&self.sceneObject(), nullptr};
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->sceneObject() != targets[0])
    targets[1] = &body->sceneObject();
  for (SceneObject* o : targets) {
    if (!o || !o->activeInHierarchy() || o->markedForDestroy()) continue;
    const auto& comps = o->components();
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component& c = *comps[i];
      switch (kind) {
        case kEventEnter:
          c.onTriggerEnter(other);
          break;
        case kEventStay:
          c.onTriggerStay(other);
          break;
        case kEventExit:
          c.onTriggerExit(other);
          break;
        case kEventContact:
          c.onCollisionEnter(collision);
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace velmora
