/*
 * Converts vectors, rotations and frames between the two maths libraries, so that component order
 * is settled in one place.
 */
#pragma once

// Conversions between the engine's maths and Bullet's. Internal to the physics layer.

#include "platform/engine/base/Math.h"

#include <LinearMath/btTransform.h>

namespace velmora::bt {

inline btVector3 vec(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion quat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// Quat's constructor takes w first, while Bullet's takes it last.
inline Quat quat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform frame(Vec3 position, Quat rotation) {
  // Normalized first, since a basis built for a rigid frame must not carry scale.
  return btTransform(quat(glm::normalize(rotation)), vec(position));
}

// Exact comparison without tolerance: the smallest change counts as a different frame.
inline bool sameFrame(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
         a.getBasis()[2] == b.getBasis()[2];
}

}  // namespace velmora::bt
