#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>

namespace velmora {

class PhysicsWorld;
struct BodyState;

// A simulated body. Its colliders are those on its object and below it (down to another
// body). A dynamic body moves under gravity, forces and contacts and writes its pose back
// to its transform after every step; a kinematic one follows its transform and pushes
// dynamic bodies aside. The body turns about its object's origin, which is also its
// centre of mass.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  // Linear and angular drag: the share of the velocity lost per second (1 - drag * dt per
  // step, never below zero).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned constraints);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void setCollisionDetectionMode(CollisionDetectionMode mode);

  // World units per second; radians per second about world axes. Frozen axes read and
  // stay zero.
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 velocity);
  // See ForceMode. Force and Acceleration act during the next physics step; Impulse and
  // VelocityChange at once. Kinematic bodies ignore them.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);

  // The simulated pose (the transform's, once the body has written it back).
  Vec3 position() const;
  Quat rotation() const;
  bool inWorld() const { return state_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

  // The physics layer's own bookkeeping; null while out of the world.
  BodyState* internalState() const { return state_.get(); }

 private:
  friend class PhysicsWorld;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  unsigned constraints_ = kFreezeNone;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  // Kept while the body is out of the world and handed over when it enters.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<BodyState> state_;
  // The records of its last stay in a world (or made ahead of its first), taken up again
  // when it enters.
  std::unique_ptr<BodyState> spare_;
};

}  // namespace velmora
