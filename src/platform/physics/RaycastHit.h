#pragma once

#include "platform/engine/base/Math.h"

namespace velmora {

class Collider;

// Where a ray met a collider.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // the surface normal at the point, facing the ray
  float distance = 0;    // from the ray origin
};

}  // namespace velmora
