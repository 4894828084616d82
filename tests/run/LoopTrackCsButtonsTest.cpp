/*
 * Plays the run scene's buttons with scripted touches and checks what they change: which board is
 * up, whether the runner lives, the time scale, the sound, the pages opened and the scene that
 * follows. Preferences and ad behaviour are set before the scene is loaded; then a test presses,
 * steps the engine and reads the live objects. Press and release are often separate, because some
 * buttons act when touched and others when let go. Static values such as the mute flag, the key
 * total and the next level's name are part of the result, so they are checked beside the scene's
 * own objects.
 */
#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/TweenService.h"
#include "run/mute.h"

#include <cmath>
#include <string>
#include <vector>

namespace gametest {
namespace {

class InRunButtons : public GameScene {
 protected:
  // Only an exact zero counts, so a game slowed to 0.5, as in the leaving test, still reads as
  // running.
  bool paused() const { return app.engine().time().timeScale() == 0; }
  // Reads 0 both in a paused game and for a muted player; a test that must tell them apart also
  // looks at paused() or the mute flag.
  float volume() { return app.engine().audio().listenerVolume(); }
  // Declines the save-me and waits for the try-again board's entrance to end.
  void tryAgainBoard() {
    // The death has to come first, since it raises the save-me board whose close button is pressed
    // next.
    die();
    press(*loop().saveclose);
    app.engine().runFor(1.5);
  }
  // Pages are recorded by the sandbox device, so an empty list proves that a press opened nothing.
  const std::vector<std::string>& openedUrls() { return app.sandboxes().device().openedUrls(); }
  // Where the runner lies once its dying slide is over.
  Vec3 deadAt() {
    // A position read at the moment of death would be off by the slide, and the exact distances
    // measured from it would fail.
    app.engine().runFor(0.6);
    return root().position();
  }
};

// ---- save-me board --------------------------------------------------------------------------

TEST_F(InRunButtons, TheCloseButtonDeclinesOnThePress) {
  load(20);
  die();
  const size_t clicks = sounds("click", "play");
  // Touches down without letting go and runs one frame, so the board has to change on the press
  // itself.
  app.engine().input().script().press(loop().saveclose->screenRect().center());
  app.engine().step();
  EXPECT_EQ(sounds("click", "play"), clicks + 1);
  EXPECT_FALSE(loop().saveMeGUI->activeSelf());
  EXPECT_TRUE(loop().TryAgainGUI->activeSelf());
  EXPECT_TRUE(loop().LCObj->activeSelf());
  // Declining changes boards only; the runner must stay dead.
  EXPECT_TRUE(runner().StopRun);
}

struct VideoCase {
  const char* name;
  int keys;
  // The reward can arrive on either side of the video's closing, and both orders must end in the
  // same state.
  velmora::RewardOrder order;
};

class SaveMeVideo : public InRunButtons, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(SaveMeVideo, PutsTheRunnerBackOnceAndSpendsAKey) {
  addAdController();
  adsSdk().setRewardOrder(GetParam().order);
  // Stored before the load; the key total checked below counts down from this number.
  app.prefs().setInt(GameEnums::keysNumber, GetParam().keys);
  load(20);
  app.engine().runFor(1);
  // Marks the run with a count a fresh one would not have, so a restart in place of a continuation
  // would show.
  Gui_PlayArea::gui->Coins = 4;
  die();
  const Vec3 dead = deadAt();
  // Turns the light first, so the angles checked after the reward come from the reward step and
  // not from the scene's start.
  chase().myDirectionLight->transform().setEulerAngles(SmoothFollowCs::kPowerLight);
  const size_t running = sounds("running", "play");
  const size_t loops = sounds("PlayAreaSound", "play");

  press(*loop().savevideobtn);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf()) << "nothing changes before the reward";
  EXPECT_TRUE(runner().StopRun);
  // Stops in the very frame the board goes away. A fixed wait would let the revived runner move on
  // before its position and velocity are compared exactly.
  for (int i = 0; i < 120 && loop().saveMeGUI->activeSelf(); ++i) app.engine().step();
  ASSERT_FALSE(loop().saveMeGUI->activeSelf());

  // The frame of the reward: 240 back, 15 high, alive and at rest.
  EXPECT_EQ(root().position(), Vec3(dead.x, 15, dead.z - 240));
  EXPECT_FALSE(runner().StopRun);
  EXPECT_FALSE(chase().horseDead);
  EXPECT_EQ(body().velocity(), Vec3(0, 0, 0));
  // The step takes one key whatever the count: 1 becomes 0, and 0 becomes -1.
  EXPECT_EQ(PlyerMStright::totalKeysNSR, GetParam().keys - 1);
  EXPECT_EQ(app.prefs().getInt(GameEnums::keysNumber), GetParam().keys - 1);
  EXPECT_TRUE(loop().pauseButton->enabled());
  EXPECT_EQ(loop().TryAgainGUI->transform().position(), LoopTrackCs::kTryAgainAside);
  EXPECT_FALSE(loop().TryAgainGUI->activeSelf());
  EXPECT_TRUE(chase().PlayAreaGUI->activeSelf());
  const Vec3 light = chase().myDirectionLight->transform().eulerAngles();
  EXPECT_NEAR(light.x, 50, 0.5f);
  // Brings the angle into 0 to 360 before comparing: both -30 and 330 come out as 330.
  EXPECT_NEAR(std::fmod(light.y + 360, 360.0f), 330, 0.5f);
  EXPECT_EQ(sounds("running", "play"), running + 1);
  EXPECT_EQ(sounds("PlayAreaSound", "play"), loops + 1);
  const auto& music = *loop().sceneObject().getComponent<velmora::AudioSource>();
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.3f);
  EXPECT_EQ(Gui_PlayArea::gui->Coins, 4) << "the run's counters carry on";

  // Invulnerable to obstacles for 3.5 s, and the video paid once.
  EXPECT_TRUE(runner().GameTesting);
  // The two waits close in on the end of the 3.5 s: still protected at 3.3 s, no longer at 3.6 s.
  app.engine().runFor(3.3);
  EXPECT_TRUE(runner().GameTesting);
  app.engine().runFor(0.3);
  EXPECT_FALSE(runner().GameTesting);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, GetParam().keys - 1);
  EXPECT_FALSE(runner().StopRun);
  // The restart lies 240 behind the death, so 250 beyond it is 10 past the place where the runner
  // died.
  EXPECT_GT(root().position().z, dead.z - 240 + 250);
}

// Crosses having a key and having none with both reward orders. The lambda makes each case's name
// part of the test's name, so GoogleTest needs the names to be unique and without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rewards, SaveMeVideo,
                         ::testing::Values(VideoCase{"KeyRewardBeforeClose", 1, velmora::RewardOrder::BeforeClose},
                                           VideoCase{"KeyRewardAfterClose", 1, velmora::RewardOrder::AfterClose},
                                           VideoCase{"NoKeyRewardBeforeClose", 0, velmora::RewardOrder::BeforeClose},
                                           VideoCase{"NoKeyRewardAfterClose", 0, velmora::RewardOrder::AfterClose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InRunButtons, ASkippedVideoLeavesTheBoardUp) {
  addAdController();
  // The video is shown but earns nothing, so its end may neither spend the key nor revive the
  // runner.
  adsSdk().setRewardOutcome(velmora::RewardOutcome::Skip);
  app.prefs().setInt(GameEnums::keysNumber, 1);
  load(20);
  app.engine().runFor(1);
  die();
  press(*loop().savevideobtn);
  app.engine().runFor(kVideo);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
  EXPECT_TRUE(runner().StopRun);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 1);
}

TEST_F(InRunButtons, WithoutTheAdControllerTheVideoButtonDoesNothing) {
  app.prefs().setInt(GameEnums::keysNumber, 1);
  load(20);
  die();
  press(*loop().savevideobtn);
  app.engine().runFor(kVideo);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
  EXPECT_TRUE(runner().StopRun);
  // No show was even requested, which tells this apart from a video that ran without a reward.
  EXPECT_EQ(adShows("rewarded"), 0u);
}

// One death, one continuation: the step runs for the death it was bought for, while its
// board is still up, and once.
TEST_F(InRunButtons, TheRewardStepContinuesEachDeathOnce) {
  app.prefs().setInt(GameEnums::keysNumber, 3);
  load(20);
  die();
  // The death count identifies the death a reward belongs to; SaveMeRewarded compares against it.
  const int first = runner().deaths();
  const Vec3 dead = deadAt();
  loop().SaveMeRewarded(first);
  loop().SaveMeRewarded(first);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 2);
  // A second continuation would have put the runner 480 back and left 1 key instead of 2.
  EXPECT_FLOAT_EQ(root().position().z, dead.z - 240);

  app.engine().runFor(1);
  // The board is up again, but for a new death, so the old number no longer fits.
  die();
  loop().SaveMeRewarded(first);  // a late reward for the death before
  EXPECT_TRUE(runner().StopRun);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 2);

  press(*loop().saveclose);
  // This time the number is the current one and only the board is gone, so a matching number alone
  // is not enough.
  loop().SaveMeRewarded(runner().deaths());  // a reward after the decline
  EXPECT_TRUE(runner().StopRun);
  EXPECT_TRUE(loop().TryAgainGUI->activeSelf());
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 2);
}

// ---- pause ----------------------------------------------------------------------------------

class Pausing : public InRunButtons, public ::testing::WithParamInterface<bool> {};

TEST_P(Pausing, SilencesAndStopsTheGameAndResumingKeepsAMutedPlayerMuted) {
  const bool muted = GetParam();
  load(20);
  if (muted) {
    // Being muted means the flag and a silent listener together; resuming must keep both instead
    // of restoring the volume to 1.
    mute::mute1 = true;
    app.engine().audio().setListenerVolume(0);
  }
  click(*loop().pauseButton);
  EXPECT_TRUE(paused());
  EXPECT_FLOAT_EQ(volume(), 0);
  EXPECT_TRUE(loop().pauseGUI->activeSelf());
  EXPECT_FALSE(loop().pauseButton->sceneObject().activeSelf());
  const float z = root().position().z;
  // Frames still run during a pause, but with the time scale at 0 the runner must not advance in
  // them.
  app.engine().runFrames(30);
  EXPECT_FLOAT_EQ(root().position().z, z);

  const size_t clicks = sounds("click", "play");
  click(*loop().pauseReset);
  EXPECT_FALSE(paused());
  EXPECT_FLOAT_EQ(volume(), muted ? 0 : 1);
  EXPECT_TRUE(mute::mute1 == muted);
  EXPECT_FALSE(loop().pauseGUI->activeSelf());
  EXPECT_TRUE(loop().pauseButton->sceneObject().activeSelf());
  EXPECT_EQ(sounds("click", "play"), clicks + 2) << "the press feedback and the resume";
  app.engine().runFor(0.5);
  EXPECT_GT(root().position().z, z + 30);
}

INSTANTIATE_TEST_SUITE_P(Mute, Pausing, ::testing::Values(false, true));

TEST_F(InRunButtons, APressOnTheResumeButtonInsideThePauseButtonPausesAgainAtOnce) {
  load(20);
  click(*loop().pauseButton);
  ASSERT_TRUE(paused());
  // Lays the pause button over the resume button. Resuming brings the pause button back within the
  // same click, which then lands on it as well.
  loop().pauseButton->transform().setPosition(loop().pauseReset->transform().position());
  click(*loop().pauseReset);
  EXPECT_TRUE(paused());
  EXPECT_TRUE(loop().pauseGUI->activeSelf());
  EXPECT_FLOAT_EQ(volume(), 0);
}

TEST_F(InRunButtons, ThePauseBoardsButtonsDoNothingUnlessItIsUp) {
  load(20);
  // Each button has its own trace to look for: a changed time scale, another scene or an opened
  // page.
  for (velmora::GuiTexture* b : {loop().pauseReset.get(), loop().pauseHome.get(), loop().pauseMore.get()}) click(*b);
  EXPECT_FALSE(paused());
  EXPECT_EQ(app.engine().scenes().activeSceneName(), SceneNames::Game);
  EXPECT_TRUE(openedUrls().empty());
  EXPECT_FALSE(loop().pauseGUI->activeSelf());
}

// Hidden under the save-me board and the try-again board, the pause button takes no press.
TEST_F(InRunButtons, ThePauseButtonIsInertUnderTheRunEndBoards) {
  load(20);
  die();
  // A run's end disables the button's component, whereas a pause deactivates its whole object.
  EXPECT_FALSE(loop().pauseButton->enabled());
  click(*loop().pauseButton);
  EXPECT_FALSE(paused());
  EXPECT_FALSE(loop().pauseGUI->activeSelf());

  press(*loop().saveclose);
  app.engine().runFor(1.5);
  loop().showPauseButton(true);  // even shown, the try-again board keeps it from acting
  click(*loop().pauseButton);
  EXPECT_FALSE(paused());
  EXPECT_FALSE(loop().pauseGUI->activeSelf());
}

TEST_F(InRunButtons, ThePauseBoardsMoreGamesButtonOpensThePublishersStorePage) {
  load(20);
  click(*loop().pauseButton);
  click(*loop().pauseMore);
  // The market scheme addresses the store app on an Android device; the try-again board's button
  // uses a web address instead.
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"market://search?q=pub:Orvane"});
  EXPECT_TRUE(paused()) << "the board stays up";
}

// ---- leaving the run ------------------------------------------------------------------------

struct LeaveCase {
  const char* name;
  bool fromPause;
  // Name of the scene object, looked up with find() when its board is up.
  const char* button;
  // The level to be reached in the end, which is not the scene active right after the release.
  std::string_view target;
};

class Leaving : public InRunButtons, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, GoesThroughTheLoadingSceneAtFullSpeed) {
  load(20);
  if (GetParam().fromPause) {
    click(*loop().pauseButton);
    ASSERT_TRUE(paused());
  } else {
    tryAgainBoard();
    app.engine().time().setTimeScale(0.5f);  // whatever slowed the game, the next scene runs at full speed
  }
  velmora::GuiTexture& button = *app.engine().find(GetParam().button)->getComponent<velmora::GuiTexture>();
  // Split from the release to show that the scene changes only when the button is let go.
  press(button);
  EXPECT_EQ(app.engine().scenes().activeSceneName(), SceneNames::Game) << "the press only gives feedback";
  release(button);
  EXPECT_FALSE(paused());
  // Leaving takes two stages: the loading scene becomes active at once, and levelName holds where
  // it leads.
  EXPECT_EQ(SceneFlow::levelName, GetParam().target);
  EXPECT_EQ(app.engine().scenes().activeSceneName(), SceneNames::LoadingScene);
  if (GetParam().fromPause) {
    EXPECT_FLOAT_EQ(volume(), 1);
  }
}

// The reset button's target is the run scene itself, so a new run also goes by way of the loading
// scene.
INSTANTIATE_TEST_SUITE_P(Buttons, Leaving,
                         ::testing::Values(LeaveCase{"PauseHome", true, "pauseHome", SceneNames::HorseSelection},
                                           LeaveCase{"TryAgainHome", false, "TryAgainHome", SceneNames::HorseSelection},
                                           LeaveCase{"TryAgainReset", false, "TryAgainReset", SceneNames::Game}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InRunButtons, AMutedPlayerLeavingThePauseBoardStaysMuted) {
  load(20);
  mute::mute1 = true;
  app.engine().audio().setListenerVolume(0);
  click(*loop().pauseButton);
  click(*loop().pauseHome);
  EXPECT_FALSE(paused());
  // Leaving lifts the pause but not the mute, unlike the same route for a player with sound, which
  // ends at 1.
  EXPECT_FLOAT_EQ(volume(), 0);
  EXPECT_EQ(SceneFlow::levelName, SceneNames::HorseSelection);
}

TEST_F(InRunButtons, TheTryAgainBoardsMoreGamesButtonOpensThePublishersPageOnTheStoresWebSite) {
  load(20);
  tryAgainBoard();
  press(*loop().TryAgainMore);
  EXPECT_EQ(openedUrls(),
            std::vector<std::string>{"https://" + std::string(kStoreHost) + "/store/apps/developer?id=Orvane"});
  release(*loop().TryAgainMore);
  EXPECT_TRUE(loop().TryAgainGUI->activeSelf()) << "the board stays up";
  EXPECT_EQ(app.engine().scenes().activeSceneName(), SceneNames::Game);
}

// Builds its own app without the fixture's setup, and nothing here gives it a store host.
TEST(InRunButtonsSettings, WithoutAStoreHostTheMoreGamesPageStaysClosed) {
  velmora::App app;
  app.engine().trace().keepInMemory(true);
  runtest::registerRunScenes(app);
  // Marks the tutorial as already shown, so the run starts without it.
  app.prefs().setString(GameEnums::IsAppStart, "false");
  app.engine().scenes().loadScene(SceneNames::Game);
  app.engine().runFrames(3);
  LoopTrackCs& loop = *LoopTrackCs::mee;
  // Raises the board directly, with no death, then waits for its entrance before tapping.
  loop.TryAgainGUI->setActive(true);
  app.engine().runFor(1.5);
  app.engine().input().script().tap(loop.TryAgainMore->screenRect().center());
  app.engine().step();
  EXPECT_TRUE(app.sandboxes().device().openedUrls().empty());
}

// ---- press feedback -------------------------------------------------------------------------

TEST_F(InRunButtons, APressShrinksTheButtonAndEveryReleaseGivesItBack) {
  load(20);
  velmora::Transform& pause = loop().pauseButton->transform();
  app.engine().input().script().press(loop().pauseButton->screenRect().center());
  app.engine().runFor(0.15);
  // The scale at rest is 0, so a shrunken button has a slightly negative one.
  EXPECT_NEAR(pause.localScale().x, -0.02f, 1e-5f);
  EXPECT_NEAR(pause.localScale().y, -0.03f, 1e-5f);
  // Lets go far from the button: its size must come back, yet the press must not count as a click.
  app.engine().input().script().release({10, 10});
  app.engine().runFor(0.15);
  EXPECT_FLOAT_EQ(pause.localScale().x, 0);
  EXPECT_FLOAT_EQ(pause.localScale().y, 0);
  EXPECT_FALSE(paused());

  // Pressed and released on: the button goes with its pause, and is back at rest at once.
  click(*loop().pauseButton);
  ASSERT_TRUE(paused());
  EXPECT_FLOAT_EQ(pause.localScale().x, 0);
  // A tween still running here would go on changing a button that has just been hidden.
  EXPECT_EQ(app.engine().tweens().count(pause.sceneObject()), 0);
}

// The board buttons that are not up wait for no tween: a long run of swipes leaves no
// trail of them behind.
TEST_F(InRunButtons, SwipesLeaveNoTweensWaitingOnHiddenBoards) {
  load(20);
  app.engine().runFor(2);  // past the opening view's turn
  const int before = app.engine().tweens().count();
  // Even one tween left behind by each swipe would raise the count by 40.
  for (int i = 0; i < 40; ++i) swipe({900, 300}, {0, 5});
  app.engine().runFor(0.2);
  EXPECT_EQ(app.engine().tweens().count(), before);
}

}  // namespace
}  // namespace gametest
