/*
 * Sizes a texture in proportion to the screen width, through ratios kept in the struct's own
 * fields. Each sizing overwrites them, so they describe the last texture sized.
 */
#include "core/WidthSizing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

namespace velmora {

void WidthSizing::buttoncalculations(float buttonwidth, float buttonheight, float pageres, float minscreen) {
  // The order matters: ydashfun needs the new xdashval, and zfun needs both xval and ydashval.
  xdashfun(buttonwidth, pageres, minscreen);
  ydashfun(minscreen, xdashval);
  xfun(buttonwidth, buttonheight);
  zfun();
}

void WidthSizing::xfun(float buttonwidth, float buttonheight) { xval = buttonwidth / buttonheight; }

void WidthSizing::xdashfun(float buttonwidth, float pageres, float minscreen) {
  xdashval = buttonwidth * minscreen / pageres;
}

void WidthSizing::ydashfun(float minscreen, float xdash) { ydashval = minscreen / xdash; }

void WidthSizing::zfun() { zval = xval * ydashval; }

void WidthSizing::sizeToScreenWidth(GuiTexture& texture) {
  const Vec2 authored = texture.authoredSize();
  // The divisions below would give infinities; an unsized texture stays as it is.
  if (authored.x <= 0 || authored.y <= 0) {
    texture.engine().log().warn("GUI texture {} has no authored size; not sized", texture.name());
    return;
  }
  buttoncalculations(authored.x, authored.y, kDesignWidth, kDesignHeight);
  const auto w = static_cast<float>(texture.engine().screen().width());
  // Authored 480 x 240: xdashval = 480 * 1080 / 1920 = 270, ydashval = 1080 / 270 = 4, xval = 2,
  // zval = 8. A screen 1280 wide gives 320 x 160. The design height cancels out.
  texture.setPixelInset(Rect{0, 0, w / ydashval, w / zval});
}

}  // namespace velmora
