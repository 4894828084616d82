#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Resources.h"

#include <memory>

namespace velmora {

// A light of the scene, shining from its transform. Headless it is its values: what a
// scene sets and what its decorations change, for a window or a test to read.
class Light : public Component {
 public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;  // degrees, for a spot
  // The pattern the light casts (a window's bars, water's caustics); none by default.
  std::shared_ptr<const Texture> cookie;
};

}  // namespace velmora
