/*
 * Converts between screen pixels and world space for a perspective view, using the transform, the
 * vertical field of view and the aspect ratio. The two methods apply opposite steps, so they must
 * change together.
 */
#include "platform/engine/present/Camera.h"

#include "platform/engine/Engine.h"

namespace velmora {

Ray Camera::screenPointToRay(Vec2 p) const {
  const Screen& s = engine().screen();
  const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDegToRad);
  const float nx = (p.x / w) * 2.0f - 1.0f;
  const float ny = (p.y / h) * 2.0f - 1.0f;
  // At depth 1 the view reaches `tanHalf` up and `tanHalf` times the aspect sideways; the screen
  // centre gives (0, 0, 1).
  const Vec3 local{nx * tanHalf * (w / h), ny * tanHalf, 1.0f};
  const Transform& t = transform();
  return Ray{t.position(), glm::normalize(t.rotation() * local)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Screen& s = engine().screen();
  const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  // Dividing by a zero or negative depth would blow up or mirror the point.
  if (local.z <= 1e-6f) return {-1, -1, local.z};
  const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDegToRad);
  const float nx = local.x / (local.z * tanHalf * (w / h));
  const float ny = local.y / (local.z * tanHalf);
  return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

}  // namespace velmora
