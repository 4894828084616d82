/*
 * Checks how a GuiTexture turns its object's transform and its pixel inset into a rectangle on
 * screen, and what follows from that rectangle. The position is an anchor in fractions of the
 * screen, the inset adds pixels, and the scale adds a size offset around the centre. Hit testing
 * must use the resulting rectangle, shrunk or not. The authored size and the default colour are
 * covered too.
 */
#include "platform/engine/present/GuiTexture.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct GuiTextureTest : ::testing::Test {
  Engine e{EngineConfig{.screenWidth = 1000, .screenHeight = 500}};
  SceneObject& obj = e.createObject("button");
  GuiTexture& tex = obj.addComponent<GuiTexture>();

  // Scale is an offset in screen fractions, not a factor, so {0, 0} leaves the inset's size as it
  // is.
  void place(Vec2 anchor, Rect inset, Vec2 scale) {
    obj.transform().setPosition({anchor.x, anchor.y, 0});
    obj.transform().setLocalScale({scale.x, scale.y, 1});
    tex.setPixelInset(inset);
  }
};

TEST_F(GuiTextureTest, ScreenRectIsAnchorPlusInsetWithTheScaleOffsetAroundTheCentre) {
  struct Case {
    const char* what;
    Vec2 anchor;
    Rect inset;
    Vec2 scale;
    Rect expected;
  };
  // Width is inset width + scale.x * 1000, and x is anchor.x * 1000 + inset.x less half the added
  // width. For "scale only" that is width 0.2 * 1000 = 200 and x = 500 - 100 = 400.
  const Case cases[] = {
      {"inset only", {0, 0}, {0, 0, 100, 50}, {0, 0}, {0, 0, 100, 50}},
      {"anchored", {0.5f, 0.2f}, {0, 0, 100, 50}, {0, 0}, {500, 100, 100, 50}},
      {"offsets", {0.5f, 0.2f}, {-10, 5, 100, 50}, {0, 0}, {490, 105, 100, 50}},
      // Press feedback: 0.02 of 1000 and 0.03 of 500 taken off, half on each side.
      {"pressed", {0.5f, 0.2f}, {0, 0, 100, 50}, {-0.02f, -0.03f}, {510, 107.5f, 80, 35}},
      {"scale only", {0.5f, 0.5f}, {0, 0, 0, 0}, {0.2f, 0.4f}, {400, 150, 200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(c.anchor, c.inset, c.scale);
    const Rect r = tex.screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
  }
}

TEST_F(GuiTextureTest, PressFeedbackKeepsTheCentre) {
  place({0.3f, 0.6f}, {0, 0, 120, 80}, {0, 0});
  const Vec2 centre = tex.screenRect().center();
  // Takes 50 pixels off the width and 40 off the height, so 120 by 80 becomes 70 by 40 around the
  // same centre (360, 340).
  obj.transform().setLocalScale({-0.05f, -0.08f, 1});
  EXPECT_NEAR(tex.screenRect().center().x, centre.x, 1e-3);
  EXPECT_NEAR(tex.screenRect().center().y, centre.y, 1e-3);
}

TEST_F(GuiTextureTest, HitTestIncludesTheLowEdgesAndExcludesTheHighOnes) {
  struct Case {
    Vec2 point;
    bool inside;
  };
  // With the high edges excluded, two textures that share an edge do not both claim a point on it.
  place({0.1f, 0.2f}, {0, 0, 100, 50}, {0, 0});  // x 100..200, y 100..150
  for (const Case& c : {Case{{100, 100}, true}, Case{{199.9f, 149.9f}, true}, Case{{200, 120}, false},
                        Case{{150, 150}, false}, Case{{99.9f, 120}, false}, Case{{150, 99.9f}, false}}) {
    SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(tex.hitTest(c.point), c.inside);
  }
  // Shrunk by (-0.02, -0.03): x 110..190, y 107.5..142.5.
  obj.transform().setLocalScale({-0.02f, -0.03f, 1});
  // The point (105, 120) was inside the full rectangle; it misses now because the hit area shrinks
  // with the picture.
  for (const Case& c : {Case{{110, 107.5f}, true}, Case{{105, 120}, false}, Case{{190, 120}, false},
                        Case{{150, 142.5f}, false}, Case{{150, 142.4f}, true}}) {
    SCOPED_TRACE(::testing::Message() << "shrunk " << c.point.x << ", " << c.point.y);
    EXPECT_EQ(tex.hitTest(c.point), c.inside);
  }
}

TEST_F(GuiTextureTest, AuthoredSizeIsTheFirstInsetUnlessGiven) {
  EXPECT_FALSE(tex.hasAuthoredSize());
  tex.setPixelInset({0, 0, 200, 100});
  // A later inset resizes the texture but leaves the authored size at the first one.
  tex.setPixelInset({0, 0, 400, 200});
  EXPECT_EQ(tex.authoredSize(), Vec2(200, 100));

  GuiTexture& other = e.createObject("other").addComponent<GuiTexture>();
  other.setAuthoredSize({64, 32});
  // An authored size given beforehand is not overwritten by the first inset.
  other.setPixelInset({0, 0, 10, 10});
  EXPECT_EQ(other.authoredSize(), Vec2(64, 32));
}

TEST_F(GuiTextureTest, DefaultsToTheNeutralGrey) { EXPECT_EQ(tex.color, (Color{0.5f, 0.5f, 0.5f, 0.5f})); }

}  // namespace
}  // namespace velmora
