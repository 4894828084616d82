#pragma once

#include "platform/engine/base/Math.h"

#include <cstdint>

namespace velmora {

// How Rigidbody::addForce changes the velocity of a body of mass m over a step of dt.
enum class ForceMode {
  Force,           // dv = F * dt / m, spread over the next physics step
  Acceleration,    // dv = F * dt, whatever the mass
  Impulse,         // dv = F / m, at once
  VelocityChange,  // dv = F, at once, whatever the mass
};

// Discrete bodies are tested where they are at each step. Continuous bodies also sweep
// their convex colliders from the pose before the step to the pose after it, so a fast
// body cannot pass a thin trigger or a static collider without reporting it.
enum class CollisionDetectionMode { Discrete, Continuous };

// Axes a body may not move along or turn about (world axes). Bits combine.
enum RigidbodyConstraints : unsigned {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Whether a query sees trigger colliders. Queries see them unless told otherwise, as in
// the engine the game was made for.
enum class TriggerQuery { Collide, Ignore };

// Layer masks: bit n stands for SceneObject layer n (0 to 31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask layerBit(int layer) {
  return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

}  // namespace velmora
