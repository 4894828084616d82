/*
 * Rebuilds the physics layer's current colliders as a bare Bullet world, tuned by the layer's own
 * settings, and steps it on demand. The constructor makes a compound body for each body that has a
 * collider, then single objects for bodiless colliders and carried triggers. Each step resets the
 * dynamic bodies' sideways and forward speed, lets Bullet advance, and then drags the carried
 * triggers after their bodies. At fixed intervals the dynamic bodies return to their starting
 * poses.
 */
#include "RawBulletCopy.h"

#include "BulletCopy.h"

#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/schedule/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerShapePairs.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace velmora;

using namespace bulletcopy;

struct RawBulletCopy::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Null unless the settings ask for the exact sphere test; it is built on the config and
  // dispatcher above, so it has to die before them.
  std::unique_ptr<TriggerShapePairs> triggerShapePairs;
  PairRules rules;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  ShapeStore shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  struct Carried {
    btCollisionObject* object;
    btRigidBody* body;
    btTransform local;
  };
  std::vector<Carried> carried;  // triggers on dynamic bodies
  struct Runner {
    btRigidBody* body;
    btTransform start;
    btVector3 velocity;
  };
  std::vector<Runner> runners;  // dynamic bodies
  // Kinematic bodies and what they carry: awake for the first step, to meet their
  // neighbours once, then asleep, as the layer keeps the ones that stand still.
  std::vector<btCollisionObject*> sleepers;
  int steps = 0;

  ~Bullet();
};

// Has to run before the members die: the world still points at these objects, which are destroyed
// ahead of it.
RawBulletCopy::Bullet::~Bullet() {
  for (auto& o : objects) world.removeCollisionObject(o.get());
  for (auto& b : bodies) world.removeRigidBody(b.get());
}

RawBulletCopy::RawBulletCopy(PhysicsWorld& source) : bt_(std::make_unique<Bullet>()) {
  Bullet& b = *bt_;
  const PhysicsSettings& tuning = source.settings();
  b.broadphase.m_deferedcollide = tuning.deferredBroadphase;
  b.broadphase.m_prediction = tuning.broadphasePrediction;
  if (tuning.exactTriggerSpheres) b.triggerShapePairs = std::make_unique<TriggerShapePairs>(b.config, b.dispatcher);
  // In place before the first insertion, since pairs may be found while objects are added.
  b.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&b.rules);
  b.world.setForceUpdateAllAabbs(tuning.forceUpdateAllAabbs);
  b.world.setGravity(vec(source.gravity()));

  // Bodies first, with the solid colliders that make up their compound shapes.
  std::map<const Rigidbody*, btCompoundShape*> compounds;
  std::map<const Rigidbody*, int> numbers;
  std::vector<std::pair<const Collider*, const Rigidbody*>> colliders;
  for (const auto& o : source.engine().objects())
    for (const auto& comp : o->components())
      if (const auto* c = dynamic_cast<const Collider*>(comp.get()); c && c->inWorld())
        colliders.emplace_back(c, c->attachedRigidbody());
  for (const auto& [c, body] : colliders) {
    if (!body || compounds.count(body)) continue;
    // A body that carries only triggers gets an empty compound too, so every body among the
    // colliders has a rigid body to look up later.
    compounds[body] = b.shapes.compound();
    // The right side is evaluated first, so numbering starts at 1; PairRules takes 0 as belonging
    // to no body.
    numbers[body] = static_cast<int>(numbers.size()) + 1;
  }
  for (const auto& [c, body] : colliders) {
    if (!body || c->isTrigger()) continue;
    if (btCollisionShape* shape = b.shapes.shapeOf(*c)) {
      const btTransform local = frameOf(body->transform(), {0, 0, 0}).inverse() * frameOf(c->transform(), c->center());
      compounds[body]->addChildShape(local, shape);
    }
  }
  std::map<const Rigidbody*, btRigidBody*> made;
  for (const auto& [body, compound] : compounds) {
    const bool dynamic = !body->isKinematic();
    btVector3 inertia(0, 0, 0);
    const float mass = dynamic ? std::max(body->mass(), 1e-6f) : 0.0f;
    // With no children the inertia stays zero, which Bullet reads as unable to turn.
    if (dynamic && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setWorldTransform(frameOf(body->transform(), {0, 0, 0}));
    addBody(b.world, *rigid, *body, numbers[body]);
    rigid->forceActivationState(dynamic || !tuning.kinematicsSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (!dynamic && tuning.kinematicsSleep) b.sleepers.push_back(rigid.get());
    // Set after addBody, because adding a dynamic body gives it the world's gravity.
    rigid->setGravity(dynamic && body->useGravity() ? vec(source.gravity()) : btVector3(0, 0, 0));
    if (dynamic) {
      rigid->setLinearVelocity(vec(body->velocity()));
      b.runners.push_back({rigid.get(), rigid->getWorldTransform(), vec(body->velocity())});
    }
    made[body] = rigid.get();
    b.bodies.push_back(std::move(rigid));
  }

  // Static colliders and the triggers bodies carry, each its own object.
  for (const auto& [c, body] : colliders) {
    if (body && !c->isTrigger()) continue;
    btCollisionShape* shape = b.shapes.shapeOf(*c);
    if (!shape) continue;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(frameOf(c->transform(), c->center()));
    int flags = c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (!body) {
      o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      o->forceActivationState(tuning.staticsAsleep ? ISLAND_SLEEPING : ACTIVE_TAG);
      o->setUserIndex(c->isTrigger() ? kTrigger : 0);
      b.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
      o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A trigger follows the state of its body: only one on a kinematic body may sleep, as a
      // dynamic body keeps moving it.
      const bool sleeps = body->isKinematic() && tuning.kinematicsSleep;
      o->forceActivationState(sleeps ? ACTIVE_TAG : DISABLE_DEACTIVATION);
      if (sleeps) b.sleepers.push_back(o.get());
      o->setUserIndex(kTrigger | kOnBody);
      o->setUserIndex2(numbers[body]);
      b.world.addCollisionObject(o.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
      btRigidBody* rigid = made[body];
      // Stores the trigger's pose in its body's frame; multiplying the body's later pose by it
      // puts the trigger back in place.
      if (!body->isKinematic())
        b.carried.push_back({o.get(), rigid, rigid->getWorldTransform().inverse() * o->getWorldTransform()});
    }
    b.objects.push_back(std::move(o));
  }
}

RawBulletCopy::~RawBulletCopy() = default;

int RawBulletCopy::collisionObjects() const { return bt_->world.getNumCollisionObjects(); }

void RawBulletCopy::step() {
  Bullet& b = *bt_;
  // Every 5 s of simulation the runners start over, among the same colliders.
  constexpr int kStepsPerLap = 250;
  // Counted before the test, so the first lap falls on the 250th call and not on the first.
  const bool lap = ++b.steps % kStepsPerLap == 0;
  for (auto& r : b.runners) {
    if (lap) r.body->setCenterOfMassTransform(r.start);
    const btVector3 v = r.body->getLinearVelocity();
    // Sideways and forward speed are held constant; vertical speed is left to gravity and
    // contacts, except at a lap, when the copied value returns.
    r.body->setLinearVelocity(btVector3(r.velocity.x(), lap ? r.velocity.y() : v.y(), r.velocity.z()));
  }
  b.world.stepSimulation(Time::kFixedDeltaTime, 0);
  for (btCollisionObject* o : b.sleepers) o->forceActivationState(ISLAND_SLEEPING);
  b.sleepers.clear();
  for (auto& c : b.carried) {
    c.object->setWorldTransform(c.body->getWorldTransform() * c.local);
    // Brings the broadphase bounds up to the pose just set instead of leaving them until the next
    // step.
    b.world.updateSingleAabb(c.object);
  }
}
