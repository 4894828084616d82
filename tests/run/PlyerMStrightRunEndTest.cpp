/*
 * Takes a loaded game scene through deaths and the save-me board, and checks what the end of a run
 * writes to the prefs, the result labels and the game services. The set-up stores a balance of 500
 * and signs the player in; ride() then sets keys and coins, die() brings up the board, and
 * pressing saveclose declines it. With a key left the record waits for the decline; with none, or
 * a negative count, it is made at the death. A run may therefore be recorded several times, and
 * the tests check that coins already counted are not added again.
 */
#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "core/TempPrefs.h"
#include "platform/engine/present/GuiText.h"
#include "remoteconfig/gameConfigs.h"
#include "run/Timer.h"
#include "social/GSConfig.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace gametest {
namespace {

// The ad pacing's page actions, as the configuration component would run them, without
// its launch.
class PageActions : public gameConfigs {
 public:
  // Pages and level numbers in call order; the override of runActions only notes them here and
  // runs nothing.
  std::vector<std::pair<std::string, int>> runs;
  void awake() override {}
  void start() override {}
  void runActions(std::string_view page, int levelNumber) override { runs.emplace_back(page, levelNumber); }
  void jarToast(std::string_view) override {}
  // Counts the calls for the level-fail page with level number 2; other pages or levels do not
  // count.
  size_t levelFailRuns() const {
    size_t n = 0;
    for (const auto& [page, level] : runs)
      if (page == gameConfigs::LEVELFAIL_page && level == 2) ++n;
    return n;
  }
};

class RunEnd : public GameScene {
 protected:
  void SetUp() override {
    GameScene::SetUp();
    // The starting balance unless a test stores its own: 7 coins then make 507.
    app.prefs().setInt(GameEnums::totalCoinsNSR, 500);
    GSConfig::LeaderBoardID = "coin-board";
    GSConfig::ACH_1 = "ach-2500";
    GSConfig::ACH_2 = "ach-5000";
    app.sandboxes().games().setSignedIn(true);
  }
  // Rides for a couple of seconds with `coins` collected, so that the run has a distance.
  void ride(int keys, int coins) {
    // The keys go into the prefs before the scene loads, because the runner takes its key count
    // from there as it starts.
    app.prefs().setInt(GameEnums::keysNumber, keys);
    load(20);
    app.engine().runFor(2);
    // Set after the ride, so it replaces whatever was picked up on the way and the run counts
    // exactly this many coins.
    Gui_PlayArea::gui->Coins = coins;
  }
  int balance() { return app.prefs().getInt(GameEnums::totalCoinsNSR); }
  int best() { return app.prefs().getInt(GameEnums::bestDistanceNSR); }
  // The save-me bought for the death that just came.
  void buySaveMe() { loop().SaveMeRewarded(runner().deaths()); }
};

struct BoardCase {
  const char* name;
  int keys;
  // Whether the death itself records the run, which it does for a key count of zero or less.
  bool recordsAtOnce;
};

class SaveMeBoard : public RunEnd, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SaveMeBoard, ComesUpTheFrameAfterTheDeathAndRecordsTheRunOnlyWithoutAKey) {
  ride(GetParam().keys, 7);
  Timer::guiTime = 5;  // where an earlier board's countdown stopped
  die();
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
  EXPECT_FALSE(loop().pauseButton->enabled());
  // The result board is already in its shown place at the death, but stays inactive until the
  // decline.
  EXPECT_EQ(loop().TryAgainGUI->transform().position(), LoopTrackCs::kTryAgainShown);
  EXPECT_FALSE(loop().TryAgainGUI->activeSelf());
  EXPECT_TRUE(runner().isInvoking("Ad_LeveFail_RunAction"));

  const int distance = chase().distanceTraveled;
  // With a distance of 0 the best distance would match it even if nothing had been recorded.
  ASSERT_GT(distance, 3);
  if (GetParam().recordsAtOnce) {
    EXPECT_FLOAT_EQ(Timer::guiTime, 5) << "without a key the countdown goes on";
    EXPECT_EQ(balance(), 507);
    // Holds the balance from before the run was added: 500 here, against 507 after.
    EXPECT_EQ(runner().totalcoinsThere, 500);
    EXPECT_EQ(best(), distance);
    EXPECT_EQ(loop().distanceTravelled->text(), std::to_string(distance));
    EXPECT_EQ(loop().bestDistance->text(), std::to_string(distance));
    EXPECT_EQ(loop().coinsCollected->text(), "507");
  } else {
    // With a key the countdown starts afresh: 3 seconds, counted from 0 rather than from the 5
    // left above.
    EXPECT_FLOAT_EQ(Timer::guiTime, 0);
    EXPECT_FLOAT_EQ(Timer::countDownSeconds, 3);
    EXPECT_EQ(balance(), 500);
    EXPECT_EQ(best(), 0);
    EXPECT_EQ(loop().coinsCollected->text(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, SaveMeBoard,
                         ::testing::Values(BoardCase{"OneKey", 1, false}, BoardCase{"Three", 3, false},
                                           BoardCase{"None", 0, true}, BoardCase{"Owing", -2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the key count. With 1 the decline makes the record, with 0 the death has
// already made it; both must end at 507.
class Declining : public RunEnd, public ::testing::WithParamInterface<int> {};

TEST_P(Declining, RecordsTheRunOnceSendsTheBalanceAndChecksTheAchievements) {
  app.prefs().setInt(GameEnums::Distance, 3000);  // the greatest distance ridden so far
  // Starts at 1 so that the decline's reset to 0 can be seen.
  app.prefs().setInt(TempPrefs::TempForAd, 1);
  ride(GetParam(), 7);
  die();
  press(*loop().saveclose);

  EXPECT_TRUE(loop().TryAgainGUI->activeSelf());
  EXPECT_FALSE(loop().saveMeGUI->activeSelf());
  EXPECT_FALSE(loop().pauseButton->enabled());
  EXPECT_TRUE(loop().LCObj->activeSelf());
  EXPECT_EQ(balance(), 507) << "each coin of the run counts once";
  EXPECT_EQ(best(), chase().distanceTraveled);
  EXPECT_EQ(loop().coinsCollected->text(), "507") << "the whole balance, not the run's coins";
  EXPECT_EQ(app.prefs().getInt(TempPrefs::TempForAd), 0);
  EXPECT_FLOAT_EQ(Timer::countDownSeconds, 3);
  EXPECT_FLOAT_EQ(Timer::guiTime, 0);
  EXPECT_EQ(app.sandboxes().games().unlockedAchievements(), std::vector<std::string>{"ach-2500"});

  // Kept as a reference: the same list is read again below, once the delayed submission has come.
  const auto& scores = app.sandboxes().games().submittedScores();
  EXPECT_TRUE(scores.empty());
  app.engine().runFor(0.12);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].leaderboardId, "coin-board");
  EXPECT_EQ(scores[0].score, 507) << "the balance, not the distance";
  EXPECT_EQ(scores[0].metadata, "");
}

INSTANTIATE_TEST_SUITE_P(Keys, Declining, ::testing::Values(1, 0));

struct PacingCase {
  int tempForAd;
  bool runs;
};

class LevelFailActions : public RunEnd, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(LevelFailActions, ComeSevenTenthsAfterTheBoardOnlyWhileTempForAdIsAtMostOne) {
  velmora::SceneObject& kept = app.engine().createObject("gameConfigs");
  app.engine().dontDestroyOnLoad(kept);  // as the configuration component lives from the launch on
  auto& pacing = kept.addComponent<PageActions>();
  gameConfigs::mee = &pacing;
  app.prefs().setInt(TempPrefs::TempForAd, GetParam().tempForAd);
  ride(1, 0);
  die();
  // 0.65 s falls short of the 0.7 s delay and 0.75 s is past it, so the two counts fix the moment
  // between them.
  app.engine().runFor(0.65);
  EXPECT_EQ(pacing.levelFailRuns(), 0u);
  app.engine().runFor(0.1);
  EXPECT_EQ(pacing.levelFailRuns(), GetParam().runs ? 1u : 0u);
  // 0 and 1 are left as they were; 2 and 9 hold the actions back and are set to 0 instead.
  EXPECT_EQ(app.prefs().getInt(TempPrefs::TempForAd), GetParam().runs ? GetParam().tempForAd : 0);

  // A decline sets the counter to 0 and runs the actions once more, 0.7 s after it.
  press(*loop().saveclose);
  app.engine().runFor(0.75);
  // After the reset the decline's pass goes through in every case: 1 + 1 = 2 where the death ran
  // the actions, 0 + 1 = 1 where it did not.
  EXPECT_EQ(pacing.levelFailRuns(), GetParam().runs ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Counter, LevelFailActions,
                         ::testing::Values(PacingCase{0, true}, PacingCase{1, true}, PacingCase{2, false},
                                           PacingCase{9, false}));

// No PageActions is added here, so the delayed step must run its course without one and leave
// nothing pending.
TEST_F(RunEnd, WithoutTheAdPacingTheLevelFailActionsAreSkipped) {
  ride(1, 0);
  die();
  app.engine().runFor(0.8);
  EXPECT_EQ(app.prefs().getInt(TempPrefs::TempForAd), 0);
  EXPECT_FALSE(runner().isInvoking("Ad_LeveFail_RunAction"));
}

// A run saved by a video and recorded at more than one of its deaths.
TEST_F(RunEnd, EveryCoinGoesIntoTheBalanceOnceAndTheBestDistanceRisesWheneverBeaten) {
  ride(0, 7);
  die();  // no key: recorded at once
  const int firstDistance = chase().distanceTraveled;
  EXPECT_EQ(balance(), 507);
  EXPECT_EQ(best(), firstDistance);

  buySaveMe();
  // The save takes a key that was not there: 0 becomes -1, which still counts as no key at the
  // next death.
  EXPECT_EQ(PlyerMStright::totalKeysNSR, -1);
  app.engine().runFor(5);  // back 240 and on past the place of the first death
  // The run's coins carry on across the save: 7 + 3 = 10, of which 7 are recorded, so the balance
  // goes from 507 to 510.
  Gui_PlayArea::gui->Coins += 3;
  die();  // recorded again: only the three coins are new
  const int secondDistance = chase().distanceTraveled;
  ASSERT_GT(secondDistance, firstDistance);
  EXPECT_EQ(balance(), 510);
  EXPECT_EQ(runner().totalcoinsThere, 507);
  EXPECT_EQ(best(), secondDistance);

  press(*loop().saveclose);  // and once more on the decline
  EXPECT_EQ(balance(), 510);
  EXPECT_EQ(loop().coinsCollected->text(), "510");
  EXPECT_EQ(best(), secondDistance);
}

// Two keys, of which the save takes one, so the second death still records nothing. The decline
// then adds 4 + 5 = 9 in one go.
TEST_F(RunEnd, AKeptKeyDefersTheRecordToTheDecline) {
  ride(2, 4);
  die();
  buySaveMe();
  app.engine().runFor(1);
  Gui_PlayArea::gui->Coins += 5;
  die();
  EXPECT_EQ(balance(), 500);
  press(*loop().saveclose);
  EXPECT_EQ(balance(), 509);
}

TEST_F(RunEnd, ARunRecordedNearTheLargestBalanceStopsThereInsteadOfWrapping) {
  struct Case {
    int before;
    int after;
  };
  // With 9 coins the first case lands exactly on the limit, the second would pass it by one and is
  // held there, and the third ends one below.
  for (const Case& c : {Case{INT_MAX - 9, INT_MAX}, Case{INT_MAX - 8, INT_MAX}, Case{INT_MAX - 10, INT_MAX - 1}}) {
    SCOPED_TRACE(c.before);
    app.prefs().setInt(GameEnums::totalCoinsNSR, c.before);
    ride(0, 9);
    die();
    EXPECT_EQ(balance(), c.after);
    EXPECT_EQ(runner().totalcoinsThere, c.before);
    press(*loop().saveclose);
    EXPECT_EQ(balance(), c.after) << "the decline adds nothing more";
    EXPECT_EQ(loop().coinsCollected->text(), std::to_string(c.after));
  }
}

TEST_F(RunEnd, AShortRunLeavesABetterBestDistanceAlone) {
  app.prefs().setInt(GameEnums::bestDistanceNSR, 9000);
  // No key, so the death itself compares the distance with the stored 9000.
  ride(0, 0);
  die();
  EXPECT_EQ(best(), 9000);
  EXPECT_EQ(loop().bestDistance->text(), "9000");
  EXPECT_NE(loop().distanceTravelled->text(), "9000");
}

TEST_F(RunEnd, AddMoreCoinsDoublesTheBalanceAndShowsIt) {
  app.prefs().setInt(GameEnums::totalCoinsNSR, 1250);
  load();
  runner().AddMoreCoins();
  EXPECT_EQ(runner().totalcoinsThere, 1250);
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), 2500);
  EXPECT_EQ(loop().coinsCollected->text(), "2500");
  // Either side of half the largest balance.
  app.prefs().setInt(GameEnums::totalCoinsNSR, INT_MAX / 2);
  // INT_MAX / 2 rounds down, so doubling it gives INT_MAX - 1. One more would double to INT_MAX +
  // 1 and is held at INT_MAX.
  runner().AddMoreCoins();
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), INT_MAX - 1);
  app.prefs().setInt(GameEnums::totalCoinsNSR, INT_MAX / 2 + 1);
  runner().AddMoreCoins();
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), INT_MAX);
  EXPECT_EQ(loop().coinsCollected->text(), std::to_string(INT_MAX));
}

TEST_F(RunEnd, TheRunEndStepsAreCallableByName) {
  load();
  // Delayed calls find these steps by their name, so each string must stay known to the runner.
  for (const char* step : {"levelFailPopup", "notClickedSaveMe", "Ad_LeveFail_RunAction", "ScorePushing"})
    EXPECT_TRUE(runner().callByName(step)) << step;
  EXPECT_TRUE(loop().TryAgainGUI->activeSelf());
  // No frame runs after the calls, so the one score comes from ScorePushing itself and not from a
  // delayed submission.
  EXPECT_EQ(app.sandboxes().games().submittedScores().size(), 1u);
}

}  // namespace
}  // namespace gametest
