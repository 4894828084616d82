/*
 * Tests text measuring and glyph layout with a real font, and the errors for files that cannot be
 * loaded. The measuring tests share one font, loaded once for the suite, and mostly compare sizes
 * with each other, so they hardly depend on exact glyph widths.
 */
#include "platform/window/Font.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class FontTest : public ::testing::Test {
 protected:
  // release() leaves the font to the raw pointer, so TearDownTestSuite() must delete it. A failed
  // load gives null, which SetUp() turns into a failure before a test body uses it.
  static void SetUpTestSuite() { font = Font::load(kRegularFontFile).release(); }
  static void TearDownTestSuite() { delete font; }
  void SetUp() override { ASSERT_NE(font, nullptr) << "the font package (fonts-dejavu-core) is missing"; }
  static Font* font;
};
Font* FontTest::font = nullptr;

TEST_F(FontTest, TextsGrowWithTheirLengthAndSize) {
  const Vec2 one = font->measure("8", 40);
  const Vec2 four = font->measure("8888", 40);
  EXPECT_GT(one.x, 10);
  EXPECT_NEAR(four.x, 4 * one.x, 0.5f);
  EXPECT_NEAR(font->measure("8888", 80).x, 2 * four.x, 0.5f);
  EXPECT_FLOAT_EQ(one.y, font->lineHeight(40));
  // Empty text has no height either, not that of one line.
  EXPECT_EQ(font->measure("", 40), (Vec2{0, 0}));
}

TEST_F(FontTest, LinesStackAndTheWidestLineCounts) {
  const Vec2 two = font->measure("Distance : 120\n1", 30);
  EXPECT_FLOAT_EQ(two.y, 2 * font->lineHeight(30));
  EXPECT_FLOAT_EQ(two.x, font->measure("Distance : 120", 30).x);
}

TEST_F(FontTest, GlyphsLieInsideTheMeasuredBox) {
  std::vector<Font::Quad> quads;
  const std::string text = "Coins : 470\nÉté";
  font->layout(text, 36, quads);
  // The first line gives 11 quads, spaces included, and the second gives 3.
  ASSERT_EQ(quads.size(), 14u);  // newline takes no quad; é and É are one glyph each
  const Vec2 box = font->measure(text, 36);
  for (const Font::Quad& q : quads) {
    EXPECT_GE(q.x0, -2);
    EXPECT_LE(q.x1, box.x + 2);
    EXPECT_GE(q.y0, -2);
    EXPECT_LE(q.y1, box.y + 2);
    EXPECT_LE(q.s0, q.s1);
  }
}

TEST_F(FontTest, CharactersBeyondTheAtlasShowAsAQuestionMarkAndBrokenTextDoesNotStop) {
  EXPECT_FLOAT_EQ(font->measure("€", 40).x, font->measure("?", 40).x);
  EXPECT_FLOAT_EQ(font->measure("\xC3", 40).x, font->measure("?", 40).x);
  // A three-byte character cut off after two bytes costs one question mark, not two.
  EXPECT_FLOAT_EQ(font->measure("a\xE2\x82", 40).x, font->measure("a?", 40).x);
}

TEST(FontFileTest, AMissingOrBrokenFileIsReported) {
  test::TempDir dir;
  std::string error;
  EXPECT_EQ(Font::load(dir / "none.ttf", &error), nullptr);
  EXPECT_NE(error.find("cannot read the font"), std::string::npos) << error;
  EXPECT_EQ(Font::load(dir.write("bad.ttf", "this is no font"), &error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
