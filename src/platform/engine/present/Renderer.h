#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Resources.h"

namespace velmora {

// Draws its object with its own copy of a material, so a fade of one object never
// changes another that was made with the same material. `enabled` decides whether it is
// drawn.
class Renderer : public Component {
 public:
  Renderer() = default;
  explicit Renderer(const Material& shared) : material(shared) {}

  Material material;

  float alpha() const { return material.color[3]; }
  void setAlpha(float a) { material.color[3] = a; }
  void setColor(Color c) {
    material.color[0] = c.r;
    material.color[1] = c.g;
    material.color[2] = c.b;
    material.color[3] = c.a;
  }
  Color color() const { return {material.color[0], material.color[1], material.color[2], material.color[3]}; }
};

}  // namespace velmora
