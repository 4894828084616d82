#pragma once

#include "platform/engine/base/Math.h"

namespace velmora {

class Collider;
class Rigidbody;
class SceneObject;

// A contact as seen by one of the two sides, handed to Component::onCollisionEnter.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  SceneObject* sceneObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;      // the body the other collider belongs to, if any
  Vec3 point{0, 0, 0};                 // where they touch, world space
  Vec3 normal{0, 1, 0};                // unit, pointing from the other collider towards this side
  Vec3 relativeVelocity{0, 0, 0};      // the other side's velocity minus this side's, before the step
};

}  // namespace velmora
