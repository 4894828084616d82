/*
 * Turns fractions of the screen into pixel insets and font sizes. A fraction resolves to one
 * length, and an inset is four of them. The screen is read at the time of the call, so a later
 * change of its size needs another call.
 */
#include "core/ScreenFractions.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

#include <cmath>

namespace velmora {

float ScreenFraction::resolve(const Screen& screen) const {
  // A zero divisor gives 0 here instead of an infinite length.
  if (of == Of::Nothing || divisor == 0) return 0;
  const auto side = static_cast<float>(of == Of::Width ? screen.width() : screen.height());
  const float v = side / divisor;
  // 1280 / 3 is 426.67, or 426 when whole.
  return whole ? std::trunc(v) : v;
}

Rect fractionInset(const Screen& screen, ScreenFraction x, ScreenFraction y, ScreenFraction width,
                   ScreenFraction height) {
  return Rect{x.resolve(screen), y.resolve(screen), width.resolve(screen), height.resolve(screen)};
}

void setFractionInset(GuiTexture& texture, ScreenFraction width, ScreenFraction height) {
  setFractionInset(texture, noOffset(), noOffset(), width, height);
}

void setFractionInset(GuiTexture& texture, ScreenFraction x, ScreenFraction y, ScreenFraction width,
                      ScreenFraction height) {
  // noOffset() has divisor 1, so left-out offsets do not set off the warning.
  if (width.divisor == 0 || height.divisor == 0 || x.divisor == 0 || y.divisor == 0)
    texture.engine().log().warn("GUI texture {}: a screen fraction over 0 counts as 0", texture.name());
  texture.setPixelInset(fractionInset(texture.engine().screen(), x, y, width, height));
}

// 1280 / 30 gives 42; the test also keeps a zero divisor out of the integer division.
int screenFontSize(const Screen& screen, int divisor) { return divisor >= 1 ? screen.width() / divisor : 0; }

}  // namespace velmora
