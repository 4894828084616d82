#pragma once

#include "platform/engine/base/Math.h"

namespace velmora {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half the size

  static Bounds fromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // The point of the box nearest to p (p itself when inside).
  Vec3 closestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace velmora
