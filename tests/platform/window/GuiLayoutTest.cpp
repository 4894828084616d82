/*
 * Tests how an engine's GUI becomes a flat list of draw items with screen rectangles. The
 * fixture's helpers put textures and texts into its engine, build() lays them out afresh, and the
 * tests read kinds, order and places from the list, in which later items lie over earlier ones.
 * Rectangles are in pixels from the bottom left of a 1920 by 1080 screen, so the immediate GUI,
 * which counts from the top, has to be turned over.
 */
#include "platform/window/GuiLayout.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/ScreenFader.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/window/Font.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class GuiLayoutTest : public ::testing::Test {
 protected:
  GuiLayoutTest() : font(Font::load(kRegularFontFile)), layout(font.get(), nullptr) {}

  // The anchor's x and y are fractions of the screen and its z is the depth; the inset is in
  // pixels from the anchor. With x and y scale at 0, the inset alone gives the size.
  GuiTexture& texture(const std::string& name, Vec3 anchor, Rect inset) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(anchor);
    o.transform().setLocalScale({0, 0, 1});
    auto& t = o.addComponent<GuiTexture>();
    t.texture = engine.resources().texture(name);
    t.setPixelInset(inset);
    return t;
  }
  GuiText& text(const std::string& name, Vec3 anchor, std::string_view words) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(anchor);
    auto& t = o.addComponent<GuiText>();
    t.setText(words);
    return t;
  }
  std::vector<GuiDrawItem> build() {
    std::vector<GuiDrawItem> items;
    layout.build(engine, items);
    return items;
  }

  Engine engine;
  // Must stay above layout, which gets its raw pointer: members are built in this order and
  // destroyed in reverse, so the font outlives the layout.
  std::unique_ptr<Font> font;
  GuiLayout layout;
};

TEST_F(GuiLayoutTest, TexturesAndTextsGoBackToFrontByDepthAtTheirScreenPlaces) {
  texture("board", {0.25f, 0.2f, 50}, {0, 0, 900, 600});
  texture("button", {0.5f, 0.5f, 55}, {-50, -50, 100, 100});
  GuiText& label = text("label", {0.1f, 0.9f, 52}, "Distance : 12");
  label.fontSize = 40;
  // Created last but with the lowest depth, so it must come out first: the order follows z, not
  // creation.
  texture("behind", {0, 0, -1}, {0, 0, 10, 10});

  const std::vector<GuiDrawItem> items = build();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "behind");
  EXPECT_EQ(items[1].text, "board");
  // The anchor gives 0.25 * 1920 = 480 and 0.2 * 1080 = 216, and the inset adds no offset.
  EXPECT_EQ(items[1].rect, (Rect{480, 216, 900, 600}));
  EXPECT_EQ(items[2].kind, GuiDrawItem::Kind::Text);
  EXPECT_EQ(items[3].text, "button");
  // The inset's offset of -50 centres the button: 960 - 50 = 910 and 540 - 50 = 490.
  EXPECT_EQ(items[3].rect, (Rect{910, 490, 100, 100}));

  // A text hangs from its anchor: its top left is there.
  const GuiDrawItem& t = items[2];
  EXPECT_EQ(t.text, "Distance : 12");
  EXPECT_FLOAT_EQ(t.textSize, 40);
  EXPECT_FLOAT_EQ(t.rect.x, 192);
  // The top edge is at 0.9 * 1080 = 972, as y grows upwards.
  EXPECT_FLOAT_EQ(t.rect.yMax(), 972);
  EXPECT_EQ(Vec2(t.rect.width, t.rect.height), font->measure("Distance : 12", 40));
}

TEST_F(GuiLayoutTest, OnlyShownThingsAreLaidOut) {
  // Each of the four is left out for a different reason: a disabled component, zero alpha, an
  // inactive object and an empty text.
  GuiTexture& hidden = texture("hidden", {0.5f, 0.5f, 0}, {0, 0, 10, 10});
  hidden.setEnabled(false);
  texture("clear", {0.5f, 0.5f, 0}, {0, 0, 10, 10}).color.a = 0;
  texture("off", {0.5f, 0.5f, 0}, {0, 0, 10, 10}).sceneObject().setActive(false);
  text("empty", {0.5f, 0.5f, 0}, "");
  EXPECT_TRUE(build().empty());
}

TEST_F(GuiLayoutTest, TheNeutralGreyIsTheImagesOwnColour) {
  struct Case {
    Color texture;
    Color drawn;
  };
  // Each channel, alpha included, is doubled and capped at 1: 0.25 gives 0.5, 0.5 gives 1, and 1
  // stays 1.
  for (const Case& c : {Case{{0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}}, Case{{0.25f, 0.5f, 1, 0.25f}, {0.5f, 1, 1, 0.5f}},
                        Case{{0, 0, 0, 0}, {0, 0, 0, 0}}})
    EXPECT_EQ(GuiLayout::textureTint(c.texture), c.drawn);
  EXPECT_EQ(GuiLayout::placeholderColor("Menuplay"), GuiLayout::placeholderColor("Menuplay"));
}

TEST_F(GuiLayoutTest, TheImmediateGuiComesOverTheTexturesFromTheTopLeft) {
  texture("board", {0, 0, 100}, {0, 0, 1920, 1080});
  struct Panel : Component {
    void onGUI() override {
      engine().gui().label({10, 20, 300, 40}, "Hello");
      engine().gui().button({100, 100, 200, 80}, "OK");
    }
  };
  engine.createObject("panel").addComponent<Panel>();
  // onGUI() has to run in a frame before there is anything of it to lay out.
  engine.step();
  const std::vector<GuiDrawItem> items = build();
  // The board, the label's text, and the button as a fill with its caption on top.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "board");
  EXPECT_EQ(items[1].text, "Hello");
  EXPECT_FLOAT_EQ(items[1].rect.x, 14);
  EXPECT_EQ(items[2].kind, GuiDrawItem::Kind::Fill);
  // The button starts 100 from the top and is 80 high, so its lower edge is 1080 - 180 = 900 from
  // the bottom.
  EXPECT_EQ(items[2].rect, (Rect{100, 1080 - 180, 200, 80}));
  // The button's caption is centred in it.
  EXPECT_NEAR(items[3].rect.center().x, 200, 0.5f);
  EXPECT_NEAR(items[3].rect.center().y, 1080 - 140, 0.5f);
}

TEST_F(GuiLayoutTest, TheFaderCoversEverythingWhileItFades) {
  engine.scenes().registerScene("Next", [](Engine&) {});
  texture("board", {0, 0, 100}, {0, 0, 100, 100});
  ScreenFader::of(engine).fadeAndLoad("Next", {0, 0, 0, 1}, 1, 1);
  // Stops partway through the fade, so the cover is neither clear nor solid. The wide bounds below
  // leave the exact curve open.
  engine.runFor(0.5);
  const std::vector<GuiDrawItem> items = build();
  ASSERT_FALSE(items.empty());
  const GuiDrawItem& cover = items.back();
  EXPECT_EQ(cover.kind, GuiDrawItem::Kind::Fill);
  EXPECT_EQ(cover.rect, (Rect{0, 0, 1920, 1080}));
  EXPECT_GT(cover.color.a, 0.2f);
  EXPECT_LT(cover.color.a, 0.8f);
}

TEST_F(GuiLayoutTest, WorldTextsSitWhereTheCameraSeesThem) {
  SceneObject& cam = engine.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  SceneObject& caption = engine.createObject("caption");
  // Straight ahead of a camera at the origin, so it lands in the middle of the screen at 960, 540.
  // The other text has z = -10, behind the camera, and must be dropped.
  caption.transform().setPosition({0, 0, 10});
  caption.addComponent<TextMesh>().setText("Loading");
  SceneObject& behind = engine.createObject("behind");
  behind.transform().setPosition({0, 0, -10});
  behind.addComponent<TextMesh>().setText("unseen");
  const std::vector<GuiDrawItem> items = build();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Loading");
  EXPECT_NEAR(items[0].rect.center().x, 960, 0.5f);
  EXPECT_NEAR(items[0].rect.center().y, 540, 0.5f);
}

}  // namespace
}  // namespace velmora
