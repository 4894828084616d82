#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"

#include <string_view>

namespace velmora {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
};

// A perspective camera looking along its transform's forward axis.
class Camera : public Component {
 public:
  // The tag of the object whose camera the engine draws with and picks through.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 10000.0f;

  // A ray from the camera through a screen point (pixels from the bottom left).
  Ray screenPointToRay(Vec2 screenPoint) const;
  // Where a world point lands on screen (pixels from the bottom left; z = depth).
  Vec3 worldToScreenPoint(Vec3 world) const;
};

}  // namespace velmora
