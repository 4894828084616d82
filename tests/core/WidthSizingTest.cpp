/*
 * Tests sizing that follows the screen's width alone. The first test compares the single
 * calculation with its separate steps, which pass values on through the object's fields. The
 * others give a texture an authored inset, size it for a screen and read the inset back, including
 * a second call and a texture with no size.
 */
#include "core/WidthSizing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(WidthSizing, ButtonCalculationsFollowTheGamesFormulas) {
  WidthSizing s;
  // Traced: xdashval 200 x 1080 / 1920 = 112.5, ydashval 1080 / 112.5 = 9.6, xval 200 / 100 = 2,
  // zval 9.6 x 2 = 19.2.
  s.buttoncalculations(200, 100, 1920, 1080);
  EXPECT_FLOAT_EQ(s.xdashval, 200 * 1080 / 1920.0f);
  EXPECT_FLOAT_EQ(s.ydashval, 1080 / s.xdashval);
  EXPECT_FLOAT_EQ(s.xval, 2);
  EXPECT_FLOAT_EQ(s.zval, s.ydashval * 2);

  WidthSizing steps;
  // The order counts: ydashfun is given the xdashval stored here, and zfun takes no arguments, so
  // the fields it multiplies must be set before it.
  steps.xdashfun(200, 1920, 1080);
  steps.ydashfun(1080, steps.xdashval);
  steps.xfun(200, 100);
  steps.zfun();
  EXPECT_FLOAT_EQ(steps.zval, s.zval);
}

TEST(WidthSizing, TexturesFollowTheScreenWidthOnly) {
  struct Case {
    int width, height;
    Vec2 drawn;
  };
  // 200 x 100 as authored for the 1920-pixel design screen.
  for (const Case& c : {Case{1920, 1080, {200, 100}}, Case{3840, 1080, {400, 200}}, Case{3840, 2160, {400, 200}},
                        Case{3840, 500, {400, 200}}, Case{960, 1080, {100, 50}}}) {
    // The three screens 3840 wide share one result, 3840 / 1920 = 2 times the size, whatever their
    // height.
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    Engine e{EngineConfig{.screenWidth = c.width, .screenHeight = c.height}};
    GuiTexture& tex = e.createObject("pauseButton").addComponent<GuiTexture>();
    tex.setPixelInset({0, 0, 200, 100});
    WidthSizing sizing;
    sizing.sizeToScreenWidth(tex);
    EXPECT_EQ(tex.pixelInset().x, 0);
    EXPECT_EQ(tex.pixelInset().y, 0);
    EXPECT_NEAR(tex.pixelInset().width, c.drawn.x, 1e-3);
    EXPECT_NEAR(tex.pixelInset().height, c.drawn.y, 1e-3);
  }
}

TEST(WidthSizing, SizingAgainStartsFromTheAuthoredSize) {
  Engine e{EngineConfig{.screenWidth = 3840, .screenHeight = 2160}};
  GuiTexture& tex = e.createObject("pauseButton").addComponent<GuiTexture>();
  tex.setPixelInset({0, 0, 200, 100});
  WidthSizing sizing;
  sizing.sizeToScreenWidth(tex);
  // Scaling the current inset again would give 800 x 400; the second call has to start from 200 x
  // 100.
  sizing.sizeToScreenWidth(tex);
  EXPECT_NEAR(tex.pixelInset().width, 400, 1e-3);
  EXPECT_NEAR(tex.pixelInset().height, 200, 1e-3);
}

TEST(WidthSizing, ATextureWithoutAnAuthoredSizeIsReportedAndKept) {
  Engine e;
  e.trace().keepInMemory(true);
  GuiTexture& tex = e.createObject("blank").addComponent<GuiTexture>();
  // The new texture has an empty inset, so there is nothing to scale: one log entry, no change.
  WidthSizing sizing;
  sizing.sizeToScreenWidth(tex);
  EXPECT_EQ(tex.pixelInset(), Rect{});
  EXPECT_EQ(e.trace().count("log"), 1u);
}

}  // namespace
}  // namespace velmora
