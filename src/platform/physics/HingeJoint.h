#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Component.h"

#include <memory>

namespace velmora {

class PhysicsWorld;
class Rigidbody;
struct JointState;

// Lets the Rigidbody on its object turn only about one axis through an anchor, relative
// to a connected body or, without one, to the world (where the anchor is when the joint
// forms). The joint forms at the next physics step once both bodies are in the world and
// goes away with the component (destroying it frees the body).
class HingeJoint : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* body);
  // On the joint's own object, in its local space.
  Vec3 anchor() const { return anchor_; }
  void setAnchor(Vec3 anchor);
  Vec3 axis() const { return axis_; }
  void setAxis(Vec3 axis);
  // Limits of the hinge angle, degrees.
  bool useLimits() const { return useLimits_; }
  void setLimits(float minDegrees, float maxDegrees);
  void clearLimits();
  float minAngle() const { return minAngle_; }
  float maxAngle() const { return maxAngle_; }

  // The joint holds its bodies now.
  bool formed() const;
  // The current hinge angle, degrees (0 while not formed).
  float angle() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  void changed();

  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0, 0, 0};
  Vec3 axis_{1, 0, 0};
  bool useLimits_ = false;
  float minAngle_ = 0;
  float maxAngle_ = 0;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<JointState> state_;
};

}  // namespace velmora
