/*
 * Checks the coin display during a run and the button that pays coins for a watched video. The
 * display tests change the counter's Coins and step the engine, since the text follows on a frame.
 * CoinFrames moves a runner past sets of coins and counts heap allocations once things are warm.
 * The button tests tap the middle of the screen, where the camera sees the button, and then read
 * the balance from the preferences.
 */
#include "TrackPiecesFixture.h"

#include "core/GameEnums.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/engine/base/Trace.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/SandboxAdsSdk.h"
#include "platform/services/ServiceSandboxes.h"
#include "run/AddCoins.h"
#include "run/Gui_PlayArea.h"
#include "run/Obstacle.h"
#include "run/coinsVisibleCheck.h"
#include "run/cointRotation.h"
#include "support/AllocationCounter.h"

#include <climits>
#include <ostream>
#include <string>

namespace runtest {
namespace {

using velmora::GuiText;
using velmora::SceneObject;

struct DisplayParts {
  Gui_PlayArea* counter;
  GuiText* text;
};

DisplayParts coinDisplay(velmora::App& app) {
  auto& text = app.engine().createObject("coinsTxt").addComponent<GuiText>();
  auto& counter = app.engine().createObject("PlayAreaGUI").addComponent<Gui_PlayArea>();
  // Linked before the first frame, when the counter sizes its text.
  counter.coinsTxt = &text;
  return {&counter, &text};
}

TEST(CoinDisplay, SizesItsTextFromTheScreenWidthAndBecomesTheLiveCounterOnItsFirstFrame) {
  struct Case {
    int width;
    int fontSize;
  };
  // The sizes fit a whole-number division of the width by 66: 1920 gives 29, 1280 gives 19 and
  // 2400 gives 36. The remainder is dropped, so a width of 64 ends at 0.
  for (const Case& c : {Case{1920, 29}, Case{1280, 19}, Case{2400, 36}, Case{64, 0}}) {
    SCOPED_TRACE(c.width);
    velmora::AppConfig config;
    config.engine.screenWidth = c.width;
    velmora::App app{config};
    const DisplayParts display = coinDisplay(app);
    // The previous case made its own counter the live one, so from the second case on this also
    // shows that the static handle does not carry over to a new app.
    EXPECT_FALSE(Gui_PlayArea::gui);
    app.engine().step();
    EXPECT_EQ(display.text->fontSize, c.fontSize);
    EXPECT_EQ(Gui_PlayArea::mee.get(), display.counter);
    EXPECT_EQ(Gui_PlayArea::gui.get(), display.counter);
  }
}

TEST(CoinDisplay, ShowsEveryCoinCollectedSinceTheSceneOpened) {
  velmora::App app;
  const DisplayParts display = coinDisplay(app);
  app.engine().step();
  EXPECT_EQ(display.text->text(), "Coins : 0");
  for (int coin = 1; coin <= 12; ++coin) {
    ++Gui_PlayArea::gui->Coins;
    app.engine().runFrames(3);
  }
  EXPECT_EQ(display.text->text(), "Coins : 12");
  // The largest int, the longest number a positive count can show.
  Gui_PlayArea::gui->Coins = 2147483647;
  app.engine().step();
  EXPECT_EQ(display.text->text(), "Coins : 2147483647");
}

TEST(CoinDisplay, WithoutATextElementOnlyCounts) {
  velmora::App app;
  auto& counter = app.engine().createObject("PlayAreaGUI").addComponent<Gui_PlayArea>();
  app.engine().runFrames(2);
  // No text was linked, so these frames must run without touching one.
  counter.Coins += 3;
  app.engine().step();
  EXPECT_EQ(counter.Coins, 3);
}

class CoinFrames : public TrackPieces {};

// Coins and the counter change every frame of a run: once warmed up they draw on no heap.
TEST_F(CoinFrames, ASteadyFrameOfCoinsMagnetAndCounterAllocatesNothing) {
  const DisplayParts display = coinDisplay(app);
  SceneObject& player = runner({0, 1, 0});
  player.getComponent<velmora::Rigidbody>()->setVelocity({0, 0, 90});
  trackLoop(player.transform());
  chaseCamera(&player.transform(), &object("magnetIcon", {0, 0, 0}));
  // The sets start at z 60, 210, 360 and so on to 810, so the runner keeps meeting new ones during
  // both the warm-up and the measured frames.
  for (int s = 0; s < 6; ++s) {
    const float setZ = 60.0f + 150.0f * static_cast<float>(s);
    SceneObject& set = object("CoinSet", {0, 0, setZ});
    set.addComponent<coinsVisibleCheck>();
    for (int i = 0; i < 8; ++i) {
      // Cycles through the lanes at -10, 0 and 10.
      const float lane = static_cast<float>(i % 3 - 1) * 10;
      SceneObject& c = object("Coin", {lane, 1, setZ + 4.0f * static_cast<float>(i)}, &set.transform());
      c.setTag("Coin");
      c.addComponent<velmora::SphereCollider>(0.5f).setIsTrigger(true);
      c.addComponent<cointRotation>();
    }
  }
  object("rock", {0, 2, 200}).addComponent<Obstacle>();
  PlyerMStright::magnetEnabled = true;
  // Eight digits: past what a string keeps without the heap.
  display.counter->Coins = 12345678;
  // At a speed of 90 this covers about 270 units. Buffers that grow on first use, the text's
  // included, get their size here, before counting begins.
  app.engine().runFor(3);

  // Counts from its construction, so it must come after the warm-up and be read before the checks
  // below do work of their own.
  velmora::testing::AllocationCounter allocations;
  for (int frame = 0; frame < 120; ++frame) {
    ++display.counter->Coins;
    app.engine().step();
  }
  EXPECT_EQ(allocations.count(), 0u);
  // 12345678 plus one for each of the 120 frames.
  EXPECT_EQ(display.text->text(), "Coins : 12345798");
  // Shows that the runner really moved on past the third set while allocations were counted.
  EXPECT_GT(player.transform().position().z, 400);
}

class CoinVideoButton : public TrackPieces {
 protected:
  // Sits on the same object as AddCoins, so a test can tell a tap that had no effect from one that
  // never arrived.
  struct TapCount : velmora::Component {
    int taps = 0;
    void onTap() override { ++taps; }
  };

  // A camera at the origin looking along +z at the button 20 ahead.
  TapCount& button() {
    SceneObject& camera = object("Main Camera", {0, 0, 0});
    camera.setTag("MainCamera");
    camera.addComponent<velmora::Camera>();
    SceneObject& b = object("WatchVideoToAddCoins", {0, 0, 20});
    b.addComponent<velmora::BoxCollider>(Vec3{4, 4, 1});
    b.addComponent<AddCoins>();
    return b.addComponent<TapCount>();
  }
  void tap() {
    // The button lies straight ahead of the camera, so the screen's centre hits it at any
    // resolution.
    app.engine().input().script().tap({app.engine().screen().width() / 2.0f, app.engine().screen().height() / 2.0f});
    app.engine().step();
  }
};

TEST_F(CoinVideoButton, ATapWithoutTheAdControllerDoesNothing) {
  app.engine().trace().keepInMemory(true);
  TapCount& taps = button();
  app.engine().step();
  tap();
  app.engine().runFor(3);
  // Stops the test here if the tap missed, since the checks below would then pass for the wrong
  // reason.
  ASSERT_EQ(taps.taps, 1);
  // Not even a zero balance is written.
  EXPECT_FALSE(app.prefs().hasKey(GameEnums::totalCoinsNSR));
  EXPECT_EQ(app.engine().trace().count("ads"), 0u);
}

struct RewardCase {
  const char* label;
  velmora::RewardOutcome outcome;
  bool storedAsText;  // the menu's first launch writes the balance as the text "0"
  // Not used when storedAsText is set; the balance is then the text "0".
  int before;
  int after;
  friend std::ostream& operator<<(std::ostream& os, const RewardCase& c) { return os << c.label; }
};

class CoinVideoReward : public CoinVideoButton, public ::testing::WithParamInterface<RewardCase> {};

// The outcome is chosen before the controller exists, and its ad id is set before the first frame.
// The video needs time to load before the tap and time to finish after it, hence the two waits.
TEST_P(CoinVideoReward, AWatchedVideoAdds1000ToTheStoredBalance) {
  const RewardCase& k = GetParam();
  if (k.storedAsText)
    app.prefs().setString(GameEnums::totalCoinsNSR, "0");
  else
    app.prefs().setInt(GameEnums::totalCoinsNSR, k.before);
  app.sandboxes().ads().setRewardOutcome(k.outcome);
  auto& ads = object("AdMobController", {0, 0, 0}).addComponent<GoogleAdMobController_Single>();
  ads._rewarded_VideoAd_ID = "rewarded-test-unit";
  TapCount& taps = button();
  app.engine().runFor(2);  // the rewarded video has loaded

  tap();
  app.engine().runFor(3);
  ASSERT_EQ(taps.taps, 1);
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), k.after);
}

// The last two cases lie on either side of the limit: INT_MAX - 1000 plus 1000 just fits, while
// INT_MAX - 999 plus 1000 would overflow by one and has to stop at INT_MAX. The labels become part
// of the test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, CoinVideoReward,
                         ::testing::Values(RewardCase{"Earned", velmora::RewardOutcome::Earn, false, 250, 1250},
                                           RewardCase{"EarnedOverTheMenusText", velmora::RewardOutcome::Earn, true, 0,
                                                      1000},
                                           RewardCase{"Skipped", velmora::RewardOutcome::Skip, false, 250, 250},
                                           RewardCase{"JustReachingTheLargestBalance", velmora::RewardOutcome::Earn,
                                                      false, INT_MAX - 1000, INT_MAX},
                                           RewardCase{"StoppingAtTheLargestBalance", velmora::RewardOutcome::Earn,
                                                      false, INT_MAX - 999, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace runtest
