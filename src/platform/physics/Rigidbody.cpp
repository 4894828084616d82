/*
 * Holds a body's settings and motion in two places: plain fields while it is out of the physics
 * world, and a Bullet body reached through state_ while it is in. Setters store a value first and
 * then tell the world, if one was found, to take it up. Velocity, force and pose calls pick their
 * side by whether state_ is set. onEnable finds the world and asks to be added; onDisable and the
 * destructor ask to be removed.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace velmora {

namespace {

// One for a free axis and zero for a frozen one, so a product with it drops the frozen parts: with
// only Y frozen the mask is (1, 0, 1), and (3, 4, 5) becomes (3, 0, 5).
Vec3 linearMask(unsigned k) {
  return {k & kFreezePositionX ? 0.0f : 1.0f, k & kFreezePositionY ? 0.0f : 1.0f, k & kFreezePositionZ ? 0.0f : 1.0f};
}
Vec3 angularMask(unsigned k) {
  return {k & kFreezeRotationX ? 0.0f : 1.0f, k & kFreezeRotationY ? 0.0f : 1.0f, k & kFreezeRotationZ ? 0.0f : 1.0f};
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // state_ is null out of the world, so a body that onDisable already took out is not removed
  // twice.
  if (world_ && state_) world_->removeBody(*this);
}

void Rigidbody::onEnable() {
  world_ = engine().findModule<PhysicsWorld>();
  if (!world_) {
    engine().log().warn("rigidbody on '{}' finds no physics world and does not move", name());
    return;
  }
  world_->addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_ && state_) world_->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
  // The negated test also turns away NaN, for which each comparison is false. Zero must not get
  // through, since addForce divides by mass_.
  if (!(mass > 0) || !std::isfinite(mass)) {
    engine().log().warn("rigidbody on '{}': mass {} is not a positive number; it stays {}", name(), mass, mass_);
    return;
  }
  mass_ = mass;
  if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setDrag(float drag) {
  // Zero is allowed here; NaN fails the comparison and is refused along with negative values.
  if (!(drag >= 0)) {
    engine().log().warn("rigidbody on '{}': drag {} is negative; it stays {}", name(), drag, drag_);
    return;
  }
  drag_ = drag;
  if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setAngularDrag(float drag) {
  if (!(drag >= 0)) {
    engine().log().warn("rigidbody on '{}': angular drag {} is negative; it stays {}", name(), drag, angularDrag_);
    return;
  }
  angularDrag_ = drag;
  if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (world_) world_->bodyModeChanged(*this);
}

void Rigidbody::setConstraints(unsigned constraints) {
  constraints_ = constraints & kFreezeAll;
  if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
  detection_ = mode;
  if (world_) world_->bodyChanged(*this);
}

Vec3 Rigidbody::velocity() const { return state_ ? bt::vec(state_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 velocity) {
  // Masked ahead of the split below, so the kept velocity and Bullet's both have zero on frozen
  // axes.
  velocity *= linearMask(constraints_);
  if (!state_) {
    velocity_ = velocity;
    return;
  }
  if (isKinematic_) return;  // a kinematic body moves with its transform
  state_->body->setLinearVelocity(bt::vec(velocity));
}

Vec3 Rigidbody::angularVelocity() const {
  return state_ ? bt::vec(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
  velocity *= angularMask(constraints_);
  if (!state_) {
    angularVelocity_ = velocity;
    return;
  }
  if (isKinematic_) return;
  state_->body->setAngularVelocity(bt::vec(velocity));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  if (!state_) {
    // Out of the world, the push is kept as the velocity it would have given.
    const float dt = Time::kFixedDeltaTime;
    // Each mode is reduced to a change of velocity. With mass 2 and a step of 0.02 s, a push of 10
    // gives 0.1 as Force, 0.2 as Acceleration, 5 as Impulse and 10 as VelocityChange.
    const Vec3 dv = mode == ForceMode::Force          ? force * dt / mass_
                    : mode == ForceMode::Acceleration ? force * dt
                    : mode == ForceMode::Impulse      ? force / mass_
                                                      : force;
    velocity_ += dv * linearMask(constraints_);
    return;
  }
  btRigidBody& body = *state_->body;
  // Bullet divides forces and impulses by the mass, so the two modes that ignore mass multiply by
  // it first: at mass 2, a VelocityChange of 3 goes in as an impulse of 6 and comes out as 3.
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(bt::vec(force));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(bt::vec(force * mass_));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(bt::vec(force));
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(bt::vec(force * mass_));
      break;
  }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  // Out of the world a torque is dropped, while addForce keeps a push as velocity.
  if (isKinematic_ || !state_) return;
  btRigidBody& body = *state_->body;
  const Vec3 mask = angularMask(constraints_);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(bt::vec(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(bt::vec(torque));
      break;
    // These two do not depend on the body's inertia, so they go straight to the spin.
    case ForceMode::Acceleration:
      // Adds one fixed step's worth of spin. The mask is needed because Bullet's setter stores the
      // vector without applying the body's angular factor.
      body.setAngularVelocity(body.getAngularVelocity() + bt::vec(torque * mask * Time::kFixedDeltaTime));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + bt::vec(torque * mask));
      break;
  }
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
  if (isKinematic_) return;
  if (!state_) {
    // Without a Bullet body the point of attack is ignored, and the push changes only the linear
    // velocity.
    addForce(force, mode);
    return;
  }
  btRigidBody& body = *state_->body;
  // Bullet wants the point relative to the centre of mass, along world axes. For a body at (1, 0,
  // 0) pushed at (1, 2, 0) the arm is (0, 2, 0), and a force of (3, 0, 0) then gives a torque of
  // (0, 0, -6).
  const btVector3 arm = bt::vec(worldPosition) - body.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(bt::vec(force), arm);
      break;
    case ForceMode::Acceleration:
      // The mass cancels out of the linear part only; the spin gained still depends on the body's
      // inertia.
      body.applyForce(bt::vec(force * mass_), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(bt::vec(force), arm);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(bt::vec(force * mass_), arm);
      break;
  }
}

Vec3 Rigidbody::position() const {
  return state_ ? bt::vec(state_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return state_ ? bt::quat(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

}  // namespace velmora
