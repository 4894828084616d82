#pragma once

#include "platform/engine/base/Math.h"

#include <cstdint>

namespace velmora {

class GuiTexture;
class Screen;

// One term of a pixel inset given as a fraction of the screen: the screen width or
// height divided by a constant, truncated to whole pixels where a screen asks for
// integer division (W / 3 against int(W / 3)).
struct ScreenFraction {
  enum class Of : std::uint8_t { Nothing, Width, Height };

  Of of = Of::Nothing;
  float divisor = 1;
  bool whole = false;

  float resolve(const Screen& screen) const;
};

constexpr ScreenFraction noOffset() { return {}; }
constexpr ScreenFraction widthOver(float divisor) { return {ScreenFraction::Of::Width, divisor, false}; }
constexpr ScreenFraction heightOver(float divisor) { return {ScreenFraction::Of::Height, divisor, false}; }
constexpr ScreenFraction wholeWidthOver(float divisor) { return {ScreenFraction::Of::Width, divisor, true}; }
constexpr ScreenFraction wholeHeightOver(float divisor) { return {ScreenFraction::Of::Height, divisor, true}; }

// Sizing by fractions of the screen: (0, 0, W / a, W / b) for most textures; some
// screens also place the texture with offsets of the same kind.
Rect fractionInset(const Screen& screen, ScreenFraction x, ScreenFraction y, ScreenFraction width,
                   ScreenFraction height);
void setFractionInset(GuiTexture& texture, ScreenFraction width, ScreenFraction height);
void setFractionInset(GuiTexture& texture, ScreenFraction x, ScreenFraction y, ScreenFraction width,
                      ScreenFraction height);

// A text's font size: the screen width divided by the element's constant, with
// integer division. A divisor below 1 gives 0, the font's own size.
int screenFontSize(const Screen& screen, int divisor);

}  // namespace velmora
