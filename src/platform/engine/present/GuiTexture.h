#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Resources.h"
#include "platform/engine/objects/SceneObject.h"

#include <memory>

namespace velmora {

// A flat image in screen space. Its anchor is the transform's position (x, y as
// fractions of the screen from the bottom left; z orders overlapping textures), its
// pixel inset a rectangle in pixels added to the anchor, and its scale offset the
// transform's local scale (x, y), a size in fractions of the screen added around the
// centre, so a tween of the local scale makes a button shrink or grow in place.
// `enabled` decides whether it is drawn; it is hit-tested either way.
class GuiTexture : public Component {
 public:
  std::shared_ptr<const Texture> texture;
  // The engine's neutral grey: drawn as the texture's own colours.
  Color color{0.5f, 0.5f, 0.5f, 0.5f};

  const Rect& pixelInset() const { return pixelInset_; }
  // The first inset set is also taken as the authored size, unless one was given.
  void setPixelInset(const Rect& inset);

  // The size as authored for the design screen; screens size from it, so resizing
  // never compounds.
  Vec2 authoredSize() const { return authoredSize_; }
  void setAuthoredSize(Vec2 size);
  bool hasAuthoredSize() const { return hasAuthoredSize_; }

  Vec2 anchor() const;
  Vec2 scaleOffset() const;
  float depth() const;

  // The rectangle covered on screen, in pixels from the bottom left:
  // x = anchor.x * W + inset.x - scale.x * W / 2, width = inset.width + scale.x * W,
  // and likewise for y and height with the screen height.
  Rect screenRect() const;
  // Half-open: xMin <= x < xMax and yMin <= y < yMax.
  bool hitTest(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }
  // Drawn this frame: enabled, on an active object. The hit test itself ignores it.
  bool shown() const { return enabled() && sceneObject().activeInHierarchy(); }

 private:
  Rect pixelInset_{};
  Vec2 authoredSize_{0, 0};
  bool hasAuthoredSize_ = false;
};

}  // namespace velmora
