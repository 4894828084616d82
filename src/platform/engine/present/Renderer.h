#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Resources.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  // Where each texture of the material starts, by its property name ("_MainTex" is the
  // main texture): a scrolling surface moves them. A name never set reads (0, 0).
  void setTextureOffset(std::string_view property, Vec2 offset) {
    for (auto& [name, at] : offsets_)
      if (name == property) {
        at = offset;
        return;
      }
    offsets_.emplace_back(std::string(property), offset);
  }
  Vec2 textureOffset(std::string_view property) const {
    for (const auto& [name, at] : offsets_)
      if (name == property) return at;
    return {0, 0};
  }

 private:
  std::vector<std::pair<std::string, Vec2>> offsets_;
};

}  // namespace velmora
