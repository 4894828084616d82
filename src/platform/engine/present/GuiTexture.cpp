/*
 * Computes a texture's screen rectangle from its transform and pixel inset on demand, so moves and
 * tweens show at once without a cached value to refresh.
 */
#include "platform/engine/present/GuiTexture.h"

#include "platform/engine/Engine.h"

namespace velmora {

void GuiTexture::setPixelInset(const Rect& inset) {
  pixelInset_ = inset;
  if (!hasAuthoredSize_) setAuthoredSize({inset.width, inset.height});
}

void GuiTexture::setAuthoredSize(Vec2 size) {
  authoredSize_ = size;
  hasAuthoredSize_ = true;
}

Vec2 GuiTexture::anchor() const {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

Vec2 GuiTexture::scaleOffset() const {
  const Vec3 s = transform().localScale();
  return {s.x, s.y};
}

float GuiTexture::depth() const { return transform().position().z; }

Rect GuiTexture::screenRect() const {
  const Screen& screen = engine().screen();
  const auto w = static_cast<float>(screen.width());
  const auto h = static_cast<float>(screen.height());
  const Vec2 a = anchor();
  const Vec2 s = scaleOffset();
  // Half the added size is taken off the origin to keep the centre: W = 1000, anchor 0.5, inset x
  // -50, width 100 and scale 0.1 give x = 400, width 200.
  return Rect{a.x * w + pixelInset_.x - s.x * w * 0.5f, a.y * h + pixelInset_.y - s.y * h * 0.5f,
              pixelInset_.width + s.x * w, pixelInset_.height + s.y * h};
}

}  // namespace velmora
