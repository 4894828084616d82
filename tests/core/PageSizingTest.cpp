/*
 * Scales a texture from the page it was drawn for to the actual screen, each direction by its own
 * ratio. Every case builds an engine of some size, sizes one texture and reads back its pixel
 * inset.
 */
#include "core/PageSizing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

Rect sized(int width, int height, PageSizing page, Vec2 size) {
  Engine e{EngineConfig{.screenWidth = width, .screenHeight = height}};
  GuiTexture& tex = e.createObject("LoadintText").addComponent<GuiTexture>();
  page.GuiTextureSizer(tex, size.x, size.y);
  return tex.pixelInset();
}

TEST(PageSizing, StretchesWithTheScreenInBothDirections) {
  const Rect r = sized(1920, 1080, PageSizing{}, {456, 76});
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.width, 456 / 1280.0f * 1920);
  EXPECT_FLOAT_EQ(r.height, 76 / 800.0f * 1080);
  // A portrait page as the help screen has it.
  const Rect help = sized(1080, 1920, PageSizing{800, 1280}, {400, 640});
  // Half the page stays half the screen: 400 / 800 x 1080 = 540 across and 640 / 1280 x 1920 = 960
  // down.
  EXPECT_FLOAT_EQ(help.width, 540);
  EXPECT_FLOAT_EQ(help.height, 960);
}

TEST(PageSizing, AWiderScreenDrawsTheTextureWiderForItsHeight) {
  const Rect wide = sized(1920, 1080, PageSizing{}, {456, 76});  // 16:9
  const Rect tall = sized(1920, 1200, PageSizing{}, {456, 76});  // 16:10, the page's own shape
  EXPECT_FLOAT_EQ(wide.width, tall.width);
  // Both are 684 wide, but 102.6 high against 114, so the ratio is about 6.67 against 6.
  EXPECT_GT(wide.width / wide.height, tall.width / tall.height);
  EXPECT_FLOAT_EQ(tall.width / tall.height, 6);  // 456 x 76 keeps its shape on a 16:10 screen
}

TEST(PageSizing, AnEmptyPageIsReportedAndTheTextureKept) {
  Engine e;
  e.trace().keepInMemory(true);
  GuiTexture& tex = e.createObject("LoadintText").addComponent<GuiTexture>();
  tex.setPixelInset({0, 0, 10, 10});
  // A page width of 0 would be a divisor, so the call logs once and leaves the inset alone.
  PageSizing{0, 800}.GuiTextureSizer(tex, 456, 76);
  EXPECT_EQ(tex.pixelInset(), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(e.trace().count("log"), 1u);
}

}  // namespace
}  // namespace velmora
