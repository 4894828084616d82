/*
 * Checks how GSConfig takes its identifiers from the settings, unlocks achievements by distance,
 * opens the games screens and keeps its saved game and collected list. Each test builds a
 * ServicesGame, whose app talks to a sandbox games service, sets prefs or the sign-in state,
 * drives GSConfig and reads the result back from the sandbox, the trace or the prefs. GSConfig's
 * identifiers are static and outlive a test's app, so the ServicesGame constructor configures them
 * anew for each game.
 */
#include "social/GSConfig.h"

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The ids carry their slot number, "ach-1" under games.achievement1 up to "ach-5", so a mixed-up
// slot shows in a comparison.
velmora::AppConfig gamesConfig() {
  velmora::AppConfig c;
  c.settings.set("games.leaderboardId", "board-coins");
  for (int i = 1; i <= 5; ++i) c.settings.set("games.achievement" + std::to_string(i), "ach-" + std::to_string(i));
  return c;
}

// One game with the identifiers configured, as the content registration does.
struct ServicesGame {
  velmora::App app{gamesConfig()};
  // Refers into app, so it has to be declared after it.
  velmora::SandboxGameServices& games = app.sandboxes().games();

  ServicesGame() {
    // calls() reads events back from memory, so keeping them has to be on before the first service
    // call.
    app.engine().trace().keepInMemory(true);
    GSConfig::configure(app.settings());
  }

  // Gives the matching events in trace order as "id | value", for example "ach-1 | true". Events
  // without a "call" field are passed over before the comparison.
  std::vector<std::string> calls(std::string_view call) {
    std::vector<std::string> out;
    for (const auto& e : app.engine().trace().eventsOf("games"))
      if (e.contains("call") && e["call"] == call)
        out.push_back(e["id"].get<std::string>() + " | " + e["value"].get<std::string>());
    return out;
  }
};

TEST(GSConfig, IdentifiersComeFromTheSettings) {
  ServicesGame g;
  EXPECT_EQ(GSConfig::LeaderBoardID, "board-coins");
  EXPECT_EQ(
      (std::vector<std::string>{GSConfig::ACH_1, GSConfig::ACH_2, GSConfig::ACH_3, GSConfig::ACH_4, GSConfig::ACH_5}),
      (std::vector<std::string>{"ach-1", "ach-2", "ach-3", "ach-4", "ach-5"}));
}

TEST(GSConfig, DistanceAchievementsUnlockAtTheirThresholds) {
  ServicesGame g;
  struct Case {
    int distance;
    std::vector<std::string> unlocked;
  };
  // The first, second and fifth thresholds are tried one below and exactly on: 2500, 5000 and
  // 12500. The third and fourth are only shown to lie above 5000 and no higher than 12499. Each
  // row lists everything a single check unlocks, so 5000 expects ach-1 again beside ach-2.
  const std::vector<Case> cases = {
      {2499, {}},
      {2500, {"ach-1"}},
      {4999, {"ach-1"}},
      {5000, {"ach-1", "ach-2"}},
      {12499, {"ach-1", "ach-2", "ach-3", "ach-4"}},
      {12500, {"ach-1", "ach-2", "ach-3", "ach-4", "ach-5"}},
  };
  g.games.setSignedIn(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Without this the row for 5000 would also count the unlocks of the rows before it.
    g.app.engine().trace().clearMemory();
    g.app.prefs().setInt("Distanceata", c.distance);
    GSConfig::CheckAchievments(g.app);
    std::vector<std::string> expected;
    for (const std::string& id : c.unlocked) expected.push_back(id + " | true");  // with the completion notice
    EXPECT_EQ(g.calls("unlockAchievement"), expected);
  }
}

TEST(GSConfig, NoAchievementOutsideTheMobileBuild) {
  ServicesGame g;
  g.games.setSignedIn(true);
  gameConfigs::ForMobile = false;
  // Well past the last threshold of 12500, so the empty result is due to the flag and not to a
  // short distance.
  g.app.prefs().setInt("Distanceata", 20000);
  GSConfig::CheckAchievments(g.app);
  EXPECT_TRUE(g.calls("unlockAchievement").empty());
}

TEST(GSConfig, ScreensOpenWhenSignedInAndAskForASignInOtherwise) {
  struct Case {
    const char* name;
    std::function<void(velmora::App&)> show;
    // Points at the static flag that belongs to this screen, so one loop can watch three different
    // flags.
    bool* flag;
    std::string screen;
  };
  const Case cases[] = {
      {"achievements", GSConfig::ShowAchievements, &GameConfigs2015::ShowAchievementsOnSignIn, "achievements"},
      {"leaderboard", GSConfig::ShowLeaderBoard, &GameConfigs2015::ShowLeaderBoardsOnSignIn, "leaderboard:board-coins"},
      {"saved games", GSConfig::ShowSavedGames, &GameConfigs2015::ShowSavedGamessOnSignIn,
       "savedGames:Saved Game Progress.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesGame g;
    // Signed out, the call only raises the flag and starts a sign-in; no screen opens yet.
    c.show(g.app);
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(g.games.authenticating());
    EXPECT_TRUE(g.games.screensShown().empty());

    // The sandbox finishes the sign-in in engine time. The assertion ends the test if it did not,
    // as the second call would then repeat the signed-out path.
    g.app.engine().runFor(0.5);
    ASSERT_TRUE(g.games.isSignedIn());
    c.show(g.app);
    EXPECT_FALSE(*c.flag);
    // Comparing the whole list also fails if the sign-in had opened the screen and the second call
    // opened it again.
    EXPECT_EQ(g.games.screensShown(), std::vector<std::string>{c.screen});
  }
}

TEST(GSConfig, TheSavedGamesListLoadsTheGamesSavedGame) {
  ServicesGame g;
  g.games.setSignedIn(true);
  GSConfig::ShowSavedGames(g.app);
  // The load comes after the list has opened, so the engine has to run before the trace is read.
  g.app.engine().runFor(0.5);
  EXPECT_EQ(g.calls("showSavedGames"), std::vector<std::string>{"Saved Game Progress.. | max 5, no add, no delete"});
  // A load carries no value, which leaves the separator at the end.
  EXPECT_EQ(g.calls("loadSavedGame"), std::vector<std::string>{"railwickSavedKey | "});
}

TEST(GSConfig, TheSavedGameHoldsBestCoinsAndGems) {
  ServicesGame g;
  g.games.setSignedIn(true);
  GSConfig::SaveMyDataSavedGames(g.app);
  const auto* saved = g.games.savedGame("railwickSavedKey");
  ASSERT_NE(saved, nullptr);
  // With nothing stored, each of the three numbers is saved as 1, not 0.
  EXPECT_EQ(std::string(saved->data.begin(), saved->data.end()), "1_1_1");
  EXPECT_EQ(saved->description, "1 Best Distance, 1 Coins, 1 Total Gems");
  EXPECT_EQ(saved->policy, velmora::SavedGameConflictPolicy::MostRecentlyModified);

  // Three different values, so that swapping two of them in the data or the description would
  // show.
  g.app.prefs().setInt("bestDistance", 4200);
  g.app.prefs().setInt("totalCoins", 35);
  g.app.prefs().setInt("totalGems", 2);
  GSConfig::SaveMyDataSavedGames(g.app);
  // Looked up again, so the checks do not depend on the earlier pointer outliving the second save.
  saved = g.games.savedGame("railwickSavedKey");
  EXPECT_EQ(std::string(saved->data.begin(), saved->data.end()), "4200_35_2");
  EXPECT_EQ(saved->description, "4200 Best Distance, 35 Coins, 2 Total Gems");
}

TEST(GSConfig, TheCollectedListIsStoredWhenEmptyAndLoadedOtherwise) {
  struct Case {
    const char* name;
    std::function<void(velmora::PrefsStore&)> before;
    std::vector<int> list;
  };
  const std::vector<int> zeros(18, 0);
  // Shorter than the 18 zeros on purpose: a stored list must come back at its own length, without
  // padding.
  const std::vector<int> stored{4, 0, 7};
  const Case cases[] = {
      {"nothing stored", [](velmora::PrefsStore&) {}, zeros},
      {"an empty list stored", [](velmora::PrefsStore& p) { p.setIntArray("objCollectedCount", {}); }, zeros},
      {"a list stored", [&stored](velmora::PrefsStore& p) { p.setIntArray("objCollectedCount", stored); }, stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesGame g;
    c.before(g.app.prefs());
    auto& config = g.app.engine().createObject("GSConfig").addComponent<GSConfig>();
    // obj is already set once the component is added; the list is only checked after the step
    // below.
    EXPECT_EQ(GSConfig::obj.get(), &config);
    g.app.engine().step();
    EXPECT_EQ(GSConfig::objCollectList, c.list);
    // In the first two cases this shows that the zeros were written to the prefs, in the third
    // that the stored list was left as it was.
    EXPECT_EQ(g.app.prefs().getIntArray("objCollectedCount"), c.list);
  }
}

}  // namespace
