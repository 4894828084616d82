/*
 * Runs the game scene with an extra run-end board and checks what it counts, shows and does when
 * its buttons are tapped. Saved values go in first, then build() loads the scene and adds the
 * board, and runner().Fall() ends the run, which sets off the count. The board adds the run's
 * coins to the saved total and compares the distance with the saved record. Results are read from
 * the board's fields, the saved values and the texts.
 */
#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "run/levelFail.h"

#include <algorithm>
#include <limits>
#include <string>

namespace gametest {
namespace {

// The other run-end board, put into the game scene: its three texts and its world
// buttons, held in front of the main camera.
class OtherLevelFailBoard : public GameScene {
 protected:
  // The 10 saved coins and the 6 of the run make the 16 expected below.
  void SetUp() override {
    GameScene::SetUp();
    app.prefs().setInt(GameEnums::Coins, 10);
  }
  void build() {
    load(20);
    // The texts exist before the board has its first frame.
    for (const char* name : {"bestTxt", "Coins", "distanceTxt"})
      app.engine().createObject(name).addComponent<velmora::GuiText>();
    board = &app.engine().createObject("levelFail").addComponent<levelFail>();
    app.engine().step();
  }
  // A world button 5 in front of the camera, tapped where the camera shows it.
  void tapButton(const char* name) {
    velmora::Camera& camera = *app.engine().mainCamera();
    const velmora::Transform& eye = camera.transform();
    velmora::SceneObject& button = app.engine().createObject(name);
    // On the camera's forward axis, with a collider for the tap to hit. The world position is then
    // projected to the screen, so the tap lands on the button whatever the camera's pose.
    button.transform().setPosition(eye.position() + eye.forward() * 5.0f);
    button.addComponent<velmora::BoxCollider>(Vec3{1, 1, 1});
    const Vec3 p = camera.worldToScreenPoint(button.transform().position());
    app.engine().input().script().tap({p.x, p.y});
    app.engine().step();
  }
  std::string shown(const char* name) { return app.engine().find(name)->getComponent<velmora::GuiText>()->text(); }
  levelFail* board = nullptr;
};

struct CountCase {
  const char* name;
  int greatestBefore;
  bool runIsBest;
};

class LevelFailCount : public OtherLevelFailBoard, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LevelFailCount, CountsTheRunOnceWhenTheRunnerStops) {
  app.prefs().setInt(GameEnums::Distance, GetParam().greatestBefore);
  build();
  // Set after build(), which loads the scene this object is taken from.
  Gui_PlayArea::gui->Coins = 6;
  app.engine().runFor(1);
  EXPECT_FALSE(board->tempBool) << "nothing is counted while the runner runs";
  runner().Fall();
  app.engine().step();
  const int distance = chase().distanceTraveled;
  EXPECT_TRUE(board->tempBool);
  EXPECT_EQ(board->TotalCoins, 16);
  // The chase camera raises the record in the dead runner's first frame, before the board
  // reads it.
  EXPECT_EQ(board->TotalDistancePrev, std::max(GetParam().greatestBefore, distance));
  EXPECT_EQ(board->TotalDistance, distance);
  // A run of about a second stays well below 9000, so the earlier record stands; against 0 the run
  // itself is the best.
  EXPECT_EQ(board->BestDistance, GetParam().runIsBest ? distance : GetParam().greatestBefore);
  // Another second with the runner stopped: a second count would bring the total to 22.
  app.engine().runFor(1);
  EXPECT_EQ(app.prefs().getInt(GameEnums::Coins), 16) << "once per run";
  EXPECT_EQ(shown("bestTxt"), std::to_string(board->BestDistance));
  EXPECT_EQ(shown("Coins"), "16");
  EXPECT_EQ(shown("distanceTxt"), std::to_string(distance));
  // Integer division: 1920 / 18 is 106, and 1920 / 20 further down is 96.
  EXPECT_EQ(app.engine().find("Coins")->getComponent<velmora::GuiText>()->fontSize, 1920 / 18);
  EXPECT_EQ(board->textStyle.fontSize, 1920 / 18);
  EXPECT_FALSE(board->textStyle.bold);
  EXPECT_EQ(board->textStyle2.fontSize, 1920 / 20);
  EXPECT_TRUE(board->textStyle2.bold);
}

INSTANTIATE_TEST_SUITE_P(Records, LevelFailCount,
                         ::testing::Values(CountCase{"RunIsBest", 0, true}, CountCase{"EarlierBest", 9000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OtherLevelFailBoard, TheCoinTotalStopsAtTheLargestNumber) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int before;
    int after;
  };
  // With 6 coins added, the first total ends one below the limit and the second exactly on it. The
  // third would pass it by one and overflow, so it is held at the limit.
  for (const Case& c : {Case{kMax - 7, kMax - 1}, Case{kMax - 6, kMax}, Case{kMax - 5, kMax}}) {
    SCOPED_TRACE(c.before);
    app.prefs().setInt(GameEnums::Coins, c.before);
    // Each round loads the scene again and makes a new board, since a board counts only once.
    build();
    Gui_PlayArea::gui->Coins = 6;
    runner().Fall();
    app.engine().step();
    EXPECT_EQ(board->TotalCoins, c.after);
    EXPECT_EQ(app.prefs().getInt(GameEnums::Coins), c.after);
  }
}

struct ButtonCase {
  const char* button;
  std::string_view target;  // empty: stays
};

class LevelFailButtons : public OtherLevelFailBoard, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelFailButtons, ReplayAndHomeLeaveThroughTheLoadingScene) {
  build();
  runner().Fall();
  app.engine().runFor(1);
  tapButton(GetParam().button);
  if (!GetParam().target.empty()) {
    // The loading scene is active after the single frame of the tap; levelName holds the scene
    // that is to follow it.
    EXPECT_EQ(app.engine().scenes().activeSceneName(), SceneNames::LoadingScene);
    EXPECT_EQ(SceneFlow::levelName, GetParam().target);
  } else {
    EXPECT_EQ(app.engine().scenes().activeSceneName(), SceneNames::Game);
  }
}

INSTANTIATE_TEST_SUITE_P(World, LevelFailButtons,
                         ::testing::Values(ButtonCase{"replay", SceneNames::Game}, ButtonCase{"home", SceneNames::Menu},
                                           ButtonCase{"mg", ""}, ButtonCase{"achievs", ""}, ButtonCase{"LB", ""},
                                           ButtonCase{"fb", ""}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace gametest
