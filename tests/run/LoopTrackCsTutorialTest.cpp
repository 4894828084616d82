#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "platform/engine/present/GuiTexture.h"

#include <vector>

namespace gametest {
namespace {

class Tutorial : public GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    firstInstall();
  }
  velmora::Animator& riderAnimator() { return *LoopTrackCs::Aj->sceneObject().getComponent<velmora::Animator>(); }
  float alpha(const velmora::Ref<velmora::GuiTexture>& t) { return t->color.a; }
  float x(const velmora::Ref<velmora::GuiTexture>& t) { return t->transform().position().x; }
  bool controlsShown() {
    return loop().pauseButton->enabled() && chase().changePosition->enabled() && chase().changeTopPosition->enabled();
  }
  // Runs until the OK button has slid in and the steps are over.
  void waitForOk() {
    while (app.engine().time().time() < start_ + 10.5) app.engine().step();
  }
  // The scene's first frame, then the runner's.
  void load() {
    GameScene::load(1);
    start_ = app.engine().time().time();
    app.engine().step();
  }
  double start_ = 0;
};

// Three upward-swipe hints, two sideways hints, the final hint twice: seven steps, each
// the completion of the hint's move before it, over about ten seconds of play.
TEST_F(Tutorial, SevenStepsChainedByTheHintsMovesEndOnTheOkButton) {
  addAdController();
  load();
  struct Step {
    double at;
    int count;
  };
  std::vector<Step> steps;
  int last = 0;
  bool upHintShown = false;
  while (app.engine().time().time() < start_ + 12) {
    app.engine().step();
    if (loop().h1Count != last) steps.push_back({app.engine().time().time() - start_, last = loop().h1Count});
    if (loop().h1Count == 0 && alpha(loop().help1) > 0.99f) upHintShown = true;
  }
  EXPECT_TRUE(upHintShown);
  EXPECT_TRUE(app.prefs().stringEquals(GameEnums::IsAppStart, "false"));
  // StartTutorial at 2 s; the first hint rises after 1 s for 0.7 s and drops for 0.1 s;
  // then 0.8 s a hint up, 1.1 s a sideways hint, 1.1 s the final hint.
  const double expected[] = {3.8, 4.6, 5.4, 6.5, 7.6, 8.7, 9.8};
  ASSERT_EQ(steps.size(), 7u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].count, static_cast<int>(i) + 1);
    EXPECT_NEAR(steps[i].at, expected[i], 0.15) << "step " << i + 1;
  }

  // The sequence ends with the OK button in its place and the hints faded out.
  EXPECT_FLOAT_EQ(alpha(loop().helpokBtn), 1);
  EXPECT_FLOAT_EQ(x(loop().helpokBtn), 0.4f);
  EXPECT_FLOAT_EQ(alpha(loop().help1), 0);
  EXPECT_FLOAT_EQ(alpha(loop().help2), 0);
  EXPECT_FLOAT_EQ(alpha(loop().help3), 0);
  EXPECT_FLOAT_EQ(x(loop().help2), 0.2f);
  EXPECT_FLOAT_EQ(x(loop().help3), 0.5f);
  EXPECT_GE(adShows("interstitial"), 1u) << "the final hint asks for an interstitial";
}

TEST_F(Tutorial, TheRunnerWaitsWithItsControlsOffUntilTheOkButton) {
  load();
  volumeAhead("Obstacle", 120);  // what a runner left to coast would meet
  app.engine().runFor(0.5);
  EXPECT_FALSE(runner().enabled());
  EXPECT_FALSE(controlsShown());
  const float z = root().position().z;
  app.engine().runFor(2);
  EXPECT_FALSE(riderAnimator().enabled()) << "1.8 s after the controls go off";
  waitForOk();
  EXPECT_NEAR(root().position().z, z, 0.5f);
  EXPECT_FALSE(runner().StopRun);

  // Pausing is no way out while the pause button is hidden.
  click(*loop().pauseButton);
  EXPECT_FLOAT_EQ(app.engine().time().timeScale(), 1);

  const size_t clicks = sounds("click", "play");
  app.engine().input().script().tap(loop().helpokBtn->screenRect().center());
  app.engine().runFor(0.1);
  EXPECT_EQ(sounds("click", "play"), clicks + 1);
  EXPECT_FLOAT_EQ(alpha(loop().helpokBtn), 0);
  EXPECT_FALSE(loop().helpokBtn->enabled());
  EXPECT_FALSE(runner().enabled());
  app.engine().runFor(0.15);
  EXPECT_TRUE(runner().enabled());
  EXPECT_TRUE(riderAnimator().enabled());
  EXPECT_TRUE(controlsShown());

  // Gone, the OK button takes no more presses; the runner rides on into the hazard.
  app.engine().input().script().tap(loop().helpokBtn->screenRect().center());
  app.engine().step();
  EXPECT_EQ(sounds("click", "play"), clicks + 1);
  EXPECT_FALSE(loop().isInvoking("PlayerEnable"));
  app.engine().runFor(2);
  EXPECT_TRUE(runner().StopRun);
}

TEST_F(Tutorial, WithoutTheAdControllerTheInterstitialStepDoesNothing) {
  load();
  waitForOk();
  EXPECT_EQ(loop().h1Count, 7);
  EXPECT_EQ(adShows("interstitial"), 0u);
  loop().ShowAd();
}

}  // namespace
}  // namespace gametest
