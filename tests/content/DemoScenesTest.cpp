// The demo scenes as built: the selection leads to each physics demo, escape leads back,
// and each scene's parts are in place and at work.
#include "content/DemoContent.h"
#include "core/SceneFlow.h"
#include "demos/BuoyancyObject.h"
#include "demos/PlanetaryGravity.h"
#include "demos/SelectionScript.h"
#include "demos/WallCreator.h"
#include "platform/app/App.h"
#include "platform/engine/present/Gui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A running app with one demo scene loaded. The scene is loaded after registerDemoContent, which
// makes it known to the app, and two frames pass before a test looks at it. Keep app declared
// before e: members initialise in that order, and e refers into app.
struct Demos {
  velmora::App app;
  velmora::Engine& e = app.engine();
  explicit Demos(std::string_view scene) {
    registerDemoContent(app);
    e.scenes().loadScene(scene);
    e.runFrames(2);
  }
  // Clicks the immediate GUI control drawn with that text.
  void click(std::string_view text) {
    const velmora::GuiItem* item = e.gui().findDrawn(text);
    ASSERT_NE(item, nullptr) << text;
    const velmora::Vec2 c = item->rect.center();
    // The GUI rect counts y down from the top and the scripted pointer counts it up from the
    // bottom, hence the flip: on a screen 1080 high, a centre at y 100 is tapped at 980.
    e.input().script().tap({c.x, static_cast<float>(e.screen().height()) - c.y});
    e.step();
  }
  // Press and release get a frame each, so the key is seen going down before it comes up.
  void pressEscape() {
    e.input().script().keyDown(velmora::Key::Escape);
    e.step();
    e.input().script().keyUp(velmora::Key::Escape);
    e.step();
  }
};

struct Choice {
  const char* button;
  std::string_view scene;
};

class DemoSelection : public ::testing::TestWithParam<Choice> {};

TEST_P(DemoSelection, EachButtonOpensItsDemoAndEscapeComesBack) {
  Demos d(SceneNames::DemoSelection);
  d.click(GetParam().button);
  // click has already stepped once; this second frame lets the opened scene draw the hint looked
  // for below.
  d.e.step();
  EXPECT_EQ(d.e.scenes().activeSceneName(), GetParam().scene);
  EXPECT_NE(d.e.gui().findDrawn("Press ESC to load demo selection screen"), nullptr);
  d.pressEscape();
  EXPECT_EQ(d.e.scenes().activeSceneName(), SceneNames::DemoSelection);
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoSelection,
                         ::testing::Values(Choice{SelectionScript::kGravityButton, SceneNames::GravityTestScene},
                                           Choice{SelectionScript::kProjectileButton, SceneNames::ProjectileDemo},
                                           Choice{SelectionScript::kBuoyancyButton, SceneNames::BuoyancyDemo}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(DemoScenes, TheBlackHoleSwallowsItsPlanetsAndResetBringsThemBack) {
  Demos d(SceneNames::GravityTestScene);
  auto planets = [&d] {
    int n = 0;
    // The bool adds 0 or 1, so a planet that is switched off and one that is gone both lower the
    // count.
    for (const auto& o : d.e.objects()) n += o->name().starts_with("Planet") && o->activeSelf();
    return n;
  };
  EXPECT_EQ(planets(), 8);
  d.e.runFor(30);
  EXPECT_LT(planets(), 8);
  d.click("Reset");
  d.e.step();
  EXPECT_EQ(planets(), 8);
}

TEST(DemoScenes, TheProjectileDemoStandsAWallAndShootsAtTheTappedGround) {
  Demos d(SceneNames::ProjectileDemo);
  int bricks = 0;
  for (const auto& o : d.e.objects()) bricks += o->name() == "MainBrick(Clone)";
  // The wall is 7 by 3, so 21 clones have to stand after the two opening frames.
  EXPECT_EQ(bricks, 7 * 3);
  // A tap in the middle of the screen lands on the ground ahead.
  d.e.input().script().tap({960, 400});
  d.e.step();
  EXPECT_NE(d.e.find("Projectile"), nullptr);
}

TEST(DemoScenes, ThePoolFloatsItsCratesAndSinksTheAnvil) {
  Demos d(SceneNames::BuoyancyDemo);
  d.e.runFor(20);
  const auto y = [&d](std::string_view name) { return d.e.find(name)->transform().position().y; };
  // After 20 seconds of settling, a floating body must still be above -2.5 and the sunken one
  // below -8.5; the wide gap leaves room for bobbing.
  EXPECT_GT(y("Crate1"), -2.5f);
  EXPECT_GT(y("Plank"), -2.5f);
  EXPECT_LT(y("Anvil"), -8.5f);
}

}  // namespace
