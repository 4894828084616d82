/*
 * Tests sizes given as fractions of the screen. Small helpers name a fraction of the width or
 * height, with the "whole" ones cutting it to an integer, and the inset functions resolve them
 * against a screen into a rectangle in the order x, y, width, height. A height may be a fraction
 * of the width, which keeps shapes independent of the screen's proportions.
 */
#include "core/ScreenFractions.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ScreenFractions, InsetsAreFractionsOfTheScreenTruncatedWhereAsked) {
  // Awkward sizes on purpose, so that cutting shows: 1081 / 3 is 360.33 and becomes 360, 1081 / 7
  // is 154.43 and becomes 154.
  Engine e{EngineConfig{.screenWidth = 1081, .screenHeight = 601}};
  const Screen& s = e.screen();
  struct Case {
    const char* what;
    Rect got;
    Rect expected;
  };
  const Case cases[] = {
      {"W / 4.2 by W / 3",
       fractionInset(s, noOffset(), noOffset(), widthOver(4.2f), widthOver(3)),
       {0, 0, 1081 / 4.2f, 1081 / 3.0f}},
      {"int(W / 3) by W / 4.2",
       fractionInset(s, noOffset(), noOffset(), wholeWidthOver(3), widthOver(4.2f)),
       {0, 0, 360, 1081 / 4.2f}},
      {"W / 16",
       fractionInset(s, noOffset(), noOffset(), wholeWidthOver(10), widthOver(16)),
       {0, 0, 108, 1081 * 0.0625f}},
      {"with offsets",
       fractionInset(s, widthOver(1.6f), wholeHeightOver(10), wholeWidthOver(7), wholeWidthOver(7)),
       {1081 / 1.6f, 60, 154, 154}},
      {"height offset",
       fractionInset(s, widthOver(1.4f), heightOver(3.8f), wholeWidthOver(15), wholeWidthOver(15)),
       {1081 / 1.4f, 601 / 3.8f, 72, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(c.got.x, c.expected.x);
    EXPECT_FLOAT_EQ(c.got.y, c.expected.y);
    EXPECT_FLOAT_EQ(c.got.width, c.expected.width);
    EXPECT_FLOAT_EQ(c.got.height, c.expected.height);
  }
}

TEST(ScreenFractions, SetsTheTexturesInset) {
  Engine e{EngineConfig{.screenWidth = 1600, .screenHeight = 900}};
  GuiTexture& tex = e.createObject("help1").addComponent<GuiTexture>();
  // Both sizes come from the width, 1600 / 8 = 200, so the texture is square on a screen that is
  // not.
  setFractionInset(tex, widthOver(8), widthOver(8));
  EXPECT_EQ(tex.pixelInset(), (Rect{0, 0, 200, 200}));
  setFractionInset(tex, wholeWidthOver(20), wholeHeightOver(10), widthOver(8), widthOver(16));
  EXPECT_EQ(tex.pixelInset(), (Rect{80, 90, 200, 100}));
}

TEST(ScreenFractions, FontSizesUseIntegerDivision) {
  Engine e{EngineConfig{.screenWidth = 1081, .screenHeight = 601}};
  // 1081 / 50 is 21.62 and gives 21, without rounding up.
  EXPECT_EQ(screenFontSize(e.screen(), 50), 21);
  EXPECT_EQ(screenFontSize(e.screen(), 18), 60);
  // A divisor of 0 gives size 0 instead of a division by zero.
  EXPECT_EQ(screenFontSize(e.screen(), 0), 0);
}

}  // namespace
}  // namespace velmora
