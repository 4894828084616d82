/*
 * Opens the loading scene with a target name and checks when, and whether, the target is loaded
 * after it. The target passes through static state in Loading, the loading scene picks it up, and
 * the trace records each scene load with its game-clock time. The tests compare those times or
 * count the loads.
 */
#include "menus/Loading.h"

#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The loading scene's caption "LoadintText" at the authored size, with the component
// that sizes it and loads the next scene.
void buildLoadingScene(velmora::Engine& engine) {
  velmora::SceneObject& caption = engine.createObject("LoadintText");
  caption.transform().setLocalScale({0, 0, 1});
  auto& texture = caption.addComponent<velmora::GuiTexture>();
  texture.texture = engine.resources().texture("LoadintText", static_cast<int>(Loading::kCaptionWidth),
                                               static_cast<int>(Loading::kCaptionHeight));
  // The component gets its caption here, before the first frame, in which it starts and may size
  // it.
  engine.createObject("Loading").addComponent<Loading>().LoadintText = &texture;
}

// The game with its loading scene and two plain screens to go to.
struct Game {
  velmora::App app;

  Game() {
    app.engine().trace().keepInMemory(true);
    app.engine().scenes().registerScene(std::string(Loading::kSceneName), buildLoadingScene);
    // StorePage is left out of the registered scenes, so that a test can use it as a target that
    // becomes available later.
    app.engine().scenes().registerScene(std::string(SceneNames::HorseSelection), [](velmora::Engine&) {});
    app.engine().scenes().registerScene(std::string(SceneNames::Game), [](velmora::Engine&) {});
  }

  // The game-clock times at which each scene was loaded, in order.
  std::vector<std::pair<std::string, double>> loads() {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : app.engine().trace().eventsOf("scene")) out.emplace_back(e["name"], e["t"].get<double>());
    return out;
  }
};

TEST(Loading, TheTargetIsLoadedOneSecondAfterTheLoadingSceneOpens) {
  Game g;
  Loading::loadThroughLoadingScene(g.app.engine(), SceneNames::Game);
  g.app.engine().runFor(3);
  const auto loads = g.loads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].first, SceneNames::LoadingScene);
  EXPECT_EQ(loads[1].first, SceneNames::Game);
  // The loading scene starts in the frame after its load; the wait begins there.
  const double frame = g.app.engine().config().frameTime;
  // The bounds allow for whole frames: one before the wait begins and at most one more before its
  // end is noticed. The 1e-6 absorbs rounding in the summed clock.
  EXPECT_GE(loads[1].second - loads[0].second, 1.0 + frame - 1e-6);
  EXPECT_LE(loads[1].second - loads[0].second, 1.0 + 2 * frame + 1e-6);
}

TEST(Loading, ATargetThatBecomesAvailableLaterIsLoadedOneSecondAfterThat) {
  Game g;
  Loading::loadThroughLoadingScene(g.app.engine(), SceneNames::StorePage);
  g.app.engine().runFor(2);
  ASSERT_EQ(g.app.engine().scenes().activeSceneName(), SceneNames::LoadingScene);
  const double available = g.app.engine().time().time();
  g.app.engine().scenes().registerScene(std::string(SceneNames::StorePage), [](velmora::Engine&) {});
  g.app.engine().runFor(2);
  ASSERT_EQ(g.loads().back().first, SceneNames::StorePage);
  // Measured from the registration and not from the opening of the loading scene. The two seconds
  // already spent there do not count towards the wait.
  EXPECT_NEAR(g.loads().back().second - available, 1.0, 2 * g.app.engine().config().frameTime);
}

TEST(Loading, AnUnknownOrEmptyTargetIsNeverLoaded) {
  for (const char* target : {"NoSuchScene", ""}) {
    SCOPED_TRACE(target);
    Game g;
    Loading::loadThroughLoadingScene(g.app.engine(), target);
    g.app.engine().runFor(10);
    EXPECT_EQ(g.app.engine().scenes().activeSceneName(), SceneNames::LoadingScene);
    // The single load is that of the loading scene itself, even after ten times the usual wait.
    EXPECT_EQ(g.loads().size(), 1u);
  }
}

TEST(Loading, TheLastTargetWrittenInAFrameWins) {
  Game g;
  Loading::loadThroughLoadingScene(g.app.engine(), SceneNames::Game);
  Loading::loadThroughLoadingScene(g.app.engine(), SceneNames::HorseSelection);
  g.app.engine().runFor(3);
  const auto loads = g.loads();
  // Two loads and not three: both requests share one opening of the loading scene, and the later
  // name replaces the earlier.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].first, SceneNames::HorseSelection);
}

TEST(Loading, TheCaptionIsSizedOnThePage) {
  Game g;
  // An empty target keeps the loading scene open while its caption is measured.
  Loading::loadThroughLoadingScene(g.app.engine(), "");
  g.app.engine().runFrames(2);
  auto* caption = g.app.engine().find("LoadintText")->getComponent<velmora::GuiTexture>();
  ASSERT_NE(caption, nullptr);
  // 456 x 76 on the 1280 x 800 page, on a 1920 x 1080 screen.
  EXPECT_FLOAT_EQ(caption->pixelInset().width, 456.0f / 1280 * 1920);
  // Each side scales on its own: 456 x 1.5 is 684 wide, and 76 x 1.35 is 102.6 high.
  EXPECT_FLOAT_EQ(caption->pixelInset().height, 76.0f / 800 * 1080);
}

}  // namespace
