#pragma once

// What the physics world's sources share among themselves: the broadphase groups, the
// frames Bullet is given, drag as Bullet's damping, and the swap-remove of the world's
// lists. Not for use outside the physics layer.

#include "platform/engine/objects/Transform.h"
#include "platform/engine/schedule/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora::physics_internal {

constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupCarried = btBroadphaseProxy::KinematicFilter;  // kinematic bodies and carried triggers
constexpr int kMaskAll = btBroadphaseProxy::AllFilter;
constexpr int kMaskStatic = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

inline btTransform colliderFrame(const Collider& c) {
  const Transform& t = c.transform();
  return bt::frame(t.transformPoint(c.center()), t.rotation());
}

inline btTransform bodyFrame(const Rigidbody& b) {
  return bt::frame(b.transform().position(), b.transform().rotation());
}

// Drag as the share of the velocity lost per second, turned into Bullet's damping
// (the share kept per step is (1 - damping) ^ dt).
inline float damping(float drag) {
  const float dt = Time::kFixedDeltaTime;
  const float kept = std::max(0.0f, 1.0f - drag * dt);
  if (kept <= 0) return 1;
  return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

// Bullet numbers each object it pairs as it creates it, and the lower number of a pair is
// its first side, for the solver too; the layer has it number them in the order they
// entered the world instead (their serials), so that a late or repeated entry into Bullet
// (a body that gains its first solid, a collider coming back) changes no pair's sides.
// This is what the broadphase's counter must hold for its next object to get `serial`.
inline int proxyIdBefore(std::uint32_t serial) { return static_cast<int>(serial) - 1; }

template <class T>
void swapRemove(std::vector<T*>& list, int& index, auto stateOf) {
  if (index < 0) return;
  const auto i = static_cast<size_t>(index);
  if (i + 1 != list.size()) {
    list[i] = list.back();
    stateOf(*list[i]) = index;
  }
  list.pop_back();
  index = -1;
}

}  // namespace velmora::physics_internal
