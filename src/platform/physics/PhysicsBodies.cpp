// The physics world's bodies and hinge joints: adding and removing them, their Bullet
// parameters and activation, compound shapes of their colliders, and their poses.
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldInternals.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using namespace physics_internal;

// ---- bodies ----------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.spare_) {
    // Back from its last stay: everything as new, but the lists keep their room.
    BodyState& spare = *b.spare_;
    std::vector<Collider*> solids = std::move(spare.solids), triggers = std::move(spare.triggers);
    solids.clear();
    triggers.clear();
    spare = BodyState{};
    spare.solids = std::move(solids);
    spare.triggers = std::move(triggers);
    b.state_ = std::move(b.spare_);
  } else {
    b.state_ = std::make_unique<BodyState>();
  }
  BodyState& s = *b.state_;
  s.serial = in_->nextSerial++;
  s.registryIndex = static_cast<int>(in_->bodies.size());
  in_->bodies.push_back(&b);
  s.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic_ ? 0 : b.mass_, nullptr, s.compound.get());
  s.body = std::make_unique<btRigidBody>(info);
  s.body->setUserPointer(&b);
  s.body->setUserIndex(kTagBody);
  s.pose = bodyFrame(b);
  s.body->setCenterOfMassTransform(s.pose);
  ++stats_.bodies;
  observe(b, true);
  insertBody(b);
  if (!b.isKinematic_) {
    s.body->setLinearVelocity(bt::vec(b.velocity_));
    s.body->setAngularVelocity(bt::vec(b.angularVelocity_));
  }
  // Colliders below may belong to this body now.
  markCollidersBelow(b.transform());
  in_->jointsPending = true;
}

void PhysicsWorld::insertBody(Rigidbody& b) {
  btRigidBody& body = *b.state_->body;
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  placeBody(b);
  // Dynamic bodies never sleep: a sleeping body would miss statics that move onto it or
  // away. A kinematic one moves only when it is moved, and is woken then.
  if (maySleep(b)) {
    setBodyActivation(b, ACTIVE_TAG);
    wake(b);
  } else {
    std::erase(in_->wakingBodies, &b);
    b.state_->awakeSteps = 0;
    setBodyActivation(b, DISABLE_DEACTIVATION);
  }
  applyBodyParameters(b);
}

bool PhysicsWorld::jointed(const Rigidbody& b) const {
  for (const HingeJoint* j : in_->joints)
    if (j->state_ && (j->state_->own == &b || j->state_->connected == &b)) return true;
  return false;
}

// A kinematic body with nothing solid is only the place its triggers move with; Bullet
// needs it only to hold a joint. Out of Bullet's world it still gets its velocities and
// its sleep (see TunedWorld).
void PhysicsWorld::placeBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  const bool wanted = !(settings_.bodilessTriggers && b.isKinematic_ && s.solids.empty() && !jointed(b));
  if (wanted == s.inBullet) return;
  if (wanted) {
    in_->broadphase->m_gid = proxyIdBefore(s.serial);
    in_->world->addRigidBody(s.body.get(), b.isKinematic_ ? kGroupCarried : kGroupDynamic, kMaskAll);
  } else
    in_->world->removeRigidBody(s.body.get());
  s.inBullet = wanted;
}

void PhysicsWorld::takeBodyOut(Rigidbody& b) {
  BodyState& s = *b.state_;
  if (s.inBullet) in_->world->removeRigidBody(s.body.get());
  s.inBullet = false;
}

bool PhysicsWorld::maySleep(const Rigidbody& b) const {
  // A jointed body is left to Bullet's own rules.
  return settings_.kinematicsSleep && b.isKinematic_ && !jointed(b);
}

void PhysicsWorld::setBodyActivation(Rigidbody& b, int state) {
  BodyState& s = *b.state_;
  s.body->forceActivationState(state);
  for (Collider* c : s.triggers) c->state_->object->forceActivationState(state);
}

void PhysicsWorld::wake(Rigidbody& b) {
  if (!b.state_ || !maySleep(b)) return;
  BodyState& s = *b.state_;
  if (s.awakeSteps == 0) {
    in_->wakingBodies.push_back(&b);
    setBodyActivation(b, ACTIVE_TAG);
  }
  s.awakeSteps = 2;
}

void PhysicsWorld::wake(Collider& c) {
  // Only needed where statics and kinematic bodies both sleep: a pair of two sleepers is
  // tested only when one of them is awake.
  if (!settings_.kinematicsSleep || !settings_.staticsAsleep) return;
  ColliderState& s = *c.state_;
  if (s.woken || s.placement != Placement::Static) return;
  s.woken = true;
  s.object->forceActivationState(ACTIVE_TAG);
  in_->wokenStatics.push_back(&c);
}

void PhysicsWorld::settleSleepers() {
  for (Collider* c : in_->wokenStatics) {
    c->state_->woken = false;
    c->state_->object->forceActivationState(ISLAND_SLEEPING);
  }
  in_->wokenStatics.clear();
  size_t kept = 0;
  for (Rigidbody* b : in_->wakingBodies) {
    if (--b->state_->awakeSteps > 0)
      in_->wakingBodies[kept++] = b;
    else
      setBodyActivation(*b, ISLAND_SLEEPING);
  }
  in_->wakingBodies.resize(kept);
}

void PhysicsWorld::applyBodyParameters(Rigidbody& b) {
  btRigidBody& body = *b.state_->body;
  btVector3 inertia(0, 0, 0);
  const bool dynamic = !b.isKinematic_;
  const float mass = dynamic ? std::max(b.mass_, 1e-6f) : 0.0f;
  if (dynamic && !b.state_->solids.empty()) b.state_->compound->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  // setMassProps marks massless bodies static; a kinematic body is not.
  if (!dynamic) body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  body.updateInertiaTensor();
  body.setDamping(damping(b.drag_), damping(b.angularDrag_));
  const unsigned k = b.constraints_;
  body.setLinearFactor(
      btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  if (b.useGravity_)
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.useGravity_ && dynamic ? bt::vec(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  BodyState& s = *b.state_;
  breakJoints(b);
  // Its colliders stay in the world, static or with a body further up, from the next sync.
  // unplace takes each off the body's list: a copy is walked, kept for the next time.
  std::vector<Collider*>& leaving = in_->leavingTriggers;
  leaving.assign(s.triggers.begin(), s.triggers.end());
  for (Collider* c : leaving) {
    unplace(*c);
    markCollider(*c, kDirtyAttach | kDirtyPose);
  }
  leaving.clear();
  for (Collider* c : s.solids) {
    c->state_->placement = Placement::None;
    c->state_->body = nullptr;
    c->state_->child = -1;
    markCollider(*c, kDirtyAttach | kDirtyPose);
  }
  s.solids.clear();
  takeBodyOut(b);
  std::erase(in_->wakingBodies, &b);
  swapRemove(in_->dirtyBodies, s.dirtyIndex, [](Rigidbody& x) -> int& { return x.state_->dirtyIndex; });
  swapRemove(in_->bodies, s.registryIndex, [](Rigidbody& x) -> int& { return x.state_->registryIndex; });
  --stats_.bodies;
  if (b.isKinematic_) {
    b.velocity_ = {0, 0, 0};
    b.angularVelocity_ = {0, 0, 0};
  } else {
    b.velocity_ = bt::vec(s.body->getLinearVelocity());
    b.angularVelocity_ = bt::vec(s.body->getAngularVelocity());
  }
  s.body.reset();
  s.compound.reset();
  b.spare_ = std::move(b.state_);
  observe(b, false);
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
  if (b.state_) applyBodyParameters(b);
}

void PhysicsWorld::bodyModeChanged(Rigidbody& b) {
  if (!b.state_) return;
  btRigidBody& body = *b.state_->body;
  takeBodyOut(b);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  const btTransform frame = bodyFrame(b);
  body.setCenterOfMassTransform(frame);
  b.state_->pose = frame;
  insertBody(b);
}

void PhysicsWorld::rebuildCompound(Rigidbody& b) {
  BodyState& s = *b.state_;
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(s.solids.size()));
  const btTransform inverse = bodyFrame(b).inverse();
  for (size_t i = 0; i < s.solids.size(); ++i) {
    ColliderState& cs = *s.solids[i]->state_;
    cs.child = static_cast<int>(i);
    cs.local = inverse * colliderFrame(*s.solids[i]);
    compound->addChildShape(cs.local, cs.shape.get());
  }
  s.body->setCollisionShape(compound.get());
  if (s.body->getBroadphaseHandle()) {
    in_->broadphase->getOverlappingPairCache()->cleanProxyFromPairs(s.body->getBroadphaseHandle(),
                                                                    in_->dispatcher.get());
  }
  s.compound = std::move(compound);
  applyBodyParameters(b);
  if (s.body->getBroadphaseHandle()) in_->world->updateSingleAabb(s.body.get());
  // Gaining its first solid collider or losing its last one takes it into Bullet's world
  // or out of it.
  placeBody(b);
  wake(b);
}

void PhysicsWorld::pushBodyPose(Rigidbody& b) {
  BodyState& s = *b.state_;
  const btTransform frame = bodyFrame(b);
  if (bt::sameFrame(frame, s.pose)) return;
  if (b.isKinematic_) {
    // Bullet works out the kinematic velocity from the last pose to this one.
    s.body->setWorldTransform(frame);
  } else {
    s.body->setCenterOfMassTransform(frame);
  }
  s.pose = frame;
  if (s.inBullet) in_->world->updateSingleAabb(s.body.get());
  moveAttachedTriggers(b);
  wake(b);
}

void PhysicsWorld::moveAttachedTriggers(Rigidbody& b) {
  BodyState& s = *b.state_;
  for (Collider* c : s.triggers) {
    btCollisionObject& o = *c->state_->object;
    o.setWorldTransform(s.pose * c->state_->local);
    if (o.getBroadphaseHandle()) in_->world->updateSingleAabb(&o);
  }
}

// ---- joints ----------------------------------------------------------------------------

void PhysicsWorld::addJoint(HingeJoint& j) {
  j.state_ = std::make_unique<JointState>();
  in_->joints.push_back(&j);
  in_->jointsPending = true;
}

void PhysicsWorld::removeJoint(HingeJoint& j) {
  if (j.state_->constraint) in_->world->removeConstraint(j.state_->constraint.get());
  std::erase(in_->joints, &j);
  j.state_.reset();
}

void PhysicsWorld::breakJoints(Rigidbody& b) {
  for (HingeJoint* j : in_->joints) {
    JointState& s = *j->state_;
    if (!s.constraint || (s.own != &b && s.connected != &b)) continue;
    in_->world->removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.own = s.connected = nullptr;
    in_->jointsPending = true;
  }
}

void PhysicsWorld::formJoints() {
  if (!in_->jointsPending) return;
  in_->jointsPending = false;
  for (HingeJoint* j : in_->joints) {
    JointState& s = *j->state_;
    if (s.constraint) continue;
    Rigidbody* own = j->sceneObject().getComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody();
    if (!own || !own->state_ || own->world_ != this || (other && (!other->state_ || other->world_ != this))) {
      in_->jointsPending = true;  // try again once the bodies are in
      continue;
    }
    const Transform& t = j->transform();
    const btTransform ownFrame = bodyFrame(*own);
    const btVector3 pivotA = bt::vec(j->anchor() * t.lossyScale());
    const Vec3 axisLocal = glm::length(j->axis()) > 0 ? glm::normalize(j->axis()) : Vec3{1, 0, 0};
    const btVector3 axisA = bt::vec(axisLocal);
    if (other) {
      const btTransform otherFrame = bodyFrame(*other);
      const btVector3 worldPivot = ownFrame * pivotA;
      const btVector3 worldAxis = ownFrame.getBasis() * axisA;
      const btVector3 pivotB = otherFrame.inverse() * worldPivot;
      const btVector3 axisB = otherFrame.getBasis().transpose() * worldAxis;
      s.constraint =
          std::make_unique<btHingeConstraint>(*own->state_->body, *other->state_->body, pivotA, pivotB, axisA, axisB);
    } else {
      s.constraint = std::make_unique<btHingeConstraint>(*own->state_->body, pivotA, axisA);
    }
    if (j->useLimits()) s.constraint->setLimit(j->minAngle() * math::kDegToRad, j->maxAngle() * math::kDegToRad);
    s.own = own;
    s.connected = other;
    for (Rigidbody* b : {own, other})
      if (b) placeBody(*b);
    in_->world->addConstraint(s.constraint.get(), true);
    for (Rigidbody* b : {own, other})
      if (b && b->isKinematic_) {
        std::erase(in_->wakingBodies, b);
        b->state_->awakeSteps = 0;
        setBodyActivation(*b, DISABLE_DEACTIVATION);
      }
  }
}

}  // namespace velmora
