/*
 * Plays a rewarded video inside an App and checks what UnlockAll does to the coin balance kept in
 * the preferences. The fixture stores 1500 coins and gives the ad time to load, watch() asks for
 * the video and runs the engine until it is over, and the tests then read the balance back.
 */
#include "menus/UnlockAll.h"

#include "AdController.h"
#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "run/PlyerMStright.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CoinVideo {
  velmora::App app;
  // Declared after app because its initializer already creates an object in that app's engine.
  UnlockAll& unlockAll = app.engine().createObject("WatchVideoToAddCoins").addComponent<UnlockAll>();

  explicit CoinVideo(bool withAds = true) {
    if (withAds) menutest::addAdController(app);
    app.prefs().setInt(GameEnums::totalCoinsNSR, 1500);
    app.engine().runFor(menutest::kAdLoad);
  }
  int balance() { return app.prefs().getInt(GameEnums::totalCoinsNSR); }
  void watch() {
    unlockAll.AddCoins();
    app.engine().runFor(menutest::kVideo);
  }
};

TEST(UnlockAll, AFinishedVideoDoublesTheStoredBalanceWithoutARunner) {
  CoinVideo video;
  video.watch();
  EXPECT_EQ(video.balance(), 3000);
}

TEST(UnlockAll, WithARunnerTheBalanceIsDoubledOnceThroughIt) {
  CoinVideo video;
  // The runner of a game scene, held still: only its coin doubling is wanted here.
  velmora::SceneObject& holder = video.app.engine().createObject("Player");
  holder.setActive(false);
  PlyerMStright::mee = &holder.addComponent<PlyerMStright>();
  video.watch();
  // A second doubling on top of the runner's would leave 6000.
  EXPECT_EQ(video.balance(), 3000);
  EXPECT_EQ(PlyerMStright::mee->totalcoinsThere, 1500);
}

TEST(UnlockAll, ASkippedVideoOrNoAdControllerLeavesTheBalance) {
  {
    CoinVideo video;
    video.app.sandboxes().ads().setRewardOutcome(velmora::RewardOutcome::Skip);
    video.watch();
    EXPECT_EQ(video.balance(), 1500);
  }
  CoinVideo noAds(false);
  noAds.watch();
  EXPECT_EQ(noAds.balance(), 1500);
}

TEST(UnlockAll, ABalanceNearTheLimitStaysAtTheLargest) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int before;
    int after;
  };
  // Twice kMax / 2 is 2147483646, which still fits; one coin more would make 2147483648, past the
  // largest int, so the balance stops at kMax.
  for (const Case& c : {Case{kMax / 2, kMax - 1}, Case{kMax / 2 + 1, kMax}, Case{2'000'000'000, kMax}}) {
    CoinVideo video;
    video.app.prefs().setInt(GameEnums::totalCoinsNSR, c.before);
    video.watch();
    EXPECT_EQ(video.balance(), c.after) << c.before;
  }
}

}  // namespace
