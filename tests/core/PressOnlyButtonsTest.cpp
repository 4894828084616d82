/*
 * Tests buttons that act on the press itself. Scripted pointer input is consumed by an engine
 * step, during which the Menu component passes the pointer position to the button list, and the
 * rows that are hit append their names to a journal. The tests compare that journal after the
 * step.
 */
#include "core/PressOnlyButtons.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

class Menu : public Component {
 public:
  PressOnlyButtons buttons;
  void update() override {
    // Guarded by the press edge, so holding or releasing the pointer does not reach the buttons
    // from here.
    if (engine().input().pointerWentDown()) buttons.pressStage(engine().input().pointerPosition());
  }
};

struct PressOnlyButtonsTest : ::testing::Test {
  // Must stay the first member: the initializers below run in declaration order and create their
  // objects in this engine.
  Engine e;
  Menu& menu = e.createObject("MenuPage").addComponent<Menu>();
  std::vector<std::string> journal;
  bool open = true;

  GuiTexture& texture(const char* name, Vec2 anchor) {
    SceneObject& o = e.createObject(name);
    o.transform().setPosition({anchor.x, anchor.y, 0});
    // With no scale of its own, the texture's size is its pixel inset alone, 200 x 100.
    o.transform().setLocalScale({0, 0, 1});
    GuiTexture& t = o.addComponent<GuiTexture>();
    t.setPixelInset({0, 0, 200, 100});
    return t;
  }
  GuiTexture& play = texture("playBtn", {0.1f, 0.1f});       // x 192..392
  GuiTexture& store = texture("Store", {0.15f, 0.1f});       // x 288..488
  GuiTexture& settings = texture("Settings", {0.5f, 0.1f});  // x 960..1160

  void SetUp() override {
    menu.buttons.add({.texture = &play, .onPress = [this] { journal.push_back("play"); }})
        .add({.texture = &store, .onPress = [this] { journal.push_back("store"); }})
        .add({.texture = &settings,
              .condition = [this] { return open; },
              .onPress = [this] { journal.push_back("settings"); }});
  }
};

TEST_F(PressOnlyButtonsTest, APressActsAtOnceAndTheReleaseDoesNothing) {
  e.input().script().press({200, 150});
  e.step();
  EXPECT_EQ(journal, std::vector<std::string>{"play"});
  // The release lands on Settings, whose row would act on a press there.
  e.input().script().release({1000, 150});
  e.step();
  EXPECT_EQ(journal, std::vector<std::string>{"play"});
  EXPECT_EQ(play.scaleOffset(), Vec2(0, 0));  // no feedback
}

TEST_F(PressOnlyButtonsTest, OverlappingButtonsBothActInOrder) {
  // x 300 lies in both 192..392 and 288..488. A hit does not end the search, and the rows act in
  // the order they were added.
  e.input().script().tap({300, 150});
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"play", "store"}));
}

TEST_F(PressOnlyButtonsTest, TheConditionGatesAButton) {
  open = false;
  // The point is inside Settings, so a false condition is what keeps the journal empty.
  e.input().script().tap({1000, 150});
  e.step();
  EXPECT_TRUE(journal.empty());
  menu.buttons.pressStage({1000, 150});  // no press this frame
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace velmora
