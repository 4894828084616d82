/*
 * Holds a hinge's settings and enters or leaves the physics world with the component; the Bullet
 * constraint itself lives in state_. Setters store their value and call changed(), which registers
 * the joint anew so that the next step forms it from the current settings. A joint outside the
 * world just keeps the values until it is enabled.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace velmora {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
  if (world_ && state_) world_->removeJoint(*this);
}

void HingeJoint::onEnable() {
  world_ = engine().findModule<PhysicsWorld>();
  if (!world_) {
    engine().log().warn("hinge joint on '{}' finds no physics world and holds nothing", name());
    return;
  }
  // Only a warning: the joint is registered all the same and waits for its body.
  if (!sceneObject().getComponent<Rigidbody>())
    engine().log().warn("hinge joint on '{}' has no rigidbody on its object; it forms once one is added", name());
  world_->addJoint(*this);
}

void HingeJoint::onDisable() {
  if (world_ && state_) world_->removeJoint(*this);
}

void HingeJoint::changed() {
  // A formed joint is formed again with the new settings at the next step.
  if (!world_ || !state_) return;
  // Removal comes first so that the constraint made from the old settings is gone before the joint
  // is registered again.
  world_->removeJoint(*this);
  world_->addJoint(*this);
}

void HingeJoint::setConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  changed();
}

void HingeJoint::setAnchor(Vec3 anchor) {
  anchor_ = anchor;
  changed();
}

void HingeJoint::setAxis(Vec3 axis) {
  // A zero vector has no direction to turn about; other lengths are stored as given, not
  // normalized.
  if (glm::length(axis) == 0) {
    engine().log().warn("hinge joint on '{}': a zero axis is no axis; it stays ({}, {}, {})", name(), axis_.x, axis_.y,
                        axis_.z);
    return;
  }
  axis_ = axis;
  changed();
}

void HingeJoint::setLimits(float minDegrees, float maxDegrees) {
  // Limits given the wrong way round are accepted: (30, -10) is stored as -10 to 30.
  if (minDegrees > maxDegrees) std::swap(minDegrees, maxDegrees);
  useLimits_ = true;
  minAngle_ = minDegrees;
  maxAngle_ = maxDegrees;
  changed();
}

void HingeJoint::clearLimits() {
  useLimits_ = false;
  changed();
}

bool HingeJoint::formed() const { return state_ && state_->constraint; }

float HingeJoint::angle() const {
  // A registered joint may still lack its constraint, so state_ alone is not enough to read an
  // angle.
  if (!formed()) return 0;
  return state_->constraint->getHingeAngle() * math::kRadToDeg;
}

}  // namespace velmora
