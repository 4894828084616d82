/*
 * Tests the simulated game services: sign-in and sign-out, achievements, scores, saved games and
 * the plus-one button. Requests go through the service interface, the sandbox is told beforehand
 * how to answer, and answers arrive in later frames through events or callbacks. Tests therefore
 * run the engine for 0.3 seconds or more before they look at results. Apart from the button, most
 * features need a signed-in player, so many tests sign in first and some check the refusal without
 * it.
 */
#include "ServiceFixture.h"

#include "platform/services/PlusOneButton.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Adds a log of sign-in events and a one-call sign-in to the common fixture. Call listen before
// the action under test, since it notes only events raised after it.
class GameServicesSandboxTest : public ServiceFixture {
 protected:
  SandboxGameServices& sandbox() { return sandboxes.games(); }

  // Notes the three sign-in events.
  void listen() {
    // The token is kept in the fixture because the subscription ends with it; a discarded token
    // would leave heard without this event.
    tokens.push_back(services.games.authenticationSucceeded().subscribe(
        [this](const std::string& t) { heard.push_back("succeeded:" + t); }));
    tokens.push_back(services.games.authenticationFailed().subscribe(
        [this](const std::string& t) { heard.push_back("failed:" + t); }));
    tokens.push_back(services.games.signedOut().subscribe([this] { heard.push_back("signedOut"); }));
  }
  void signIn() {
    services.games.authenticate();
    // Long enough for the delayed answer. The assertion below leaves only this helper when it
    // fails, so the calling test would still go on.
    engine.runFor(0.3);
    ASSERT_TRUE(services.games.isSignedIn());
  }

  std::vector<std::string> heard;
  std::vector<Subscription> tokens;
};

// One row of the sign-in table: the outcome and text given to the sandbox, then the event and the
// signed-in state they must lead to.
struct SignInCase {
  bool succeeds;
  std::string told;
  std::string expected;
  bool signedIn;
};

TEST_F(GameServicesSandboxTest, SignInAnswersAsToldAfterADelay) {
  const SignInCase cases[] = {
      {true, "", "succeeded:Player", true},
      {true, "Rider42", "succeeded:Rider42", true},
      {false, "", "failed:Sign-in cancelled.", false},
      {false, "Network error", "failed:Network error", false},
  };
  listen();
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.expected);
    heard.clear();
    // Undoes the sign-in of the row before; otherwise the failing rows, which come after two
    // successes, would still find a signed-in player. It must raise no event of its own, since
    // heard is expected to be empty until the answer comes.
    sandbox().setSignedIn(false);
    sandbox().setSignInResult(c.succeeds, c.told);
    services.games.authenticate();
    engine.step();
    EXPECT_TRUE(heard.empty()) << "the answer takes a moment";
    engine.runFor(0.3);
    EXPECT_EQ(heard, std::vector<std::string>{c.expected});
    EXPECT_EQ(services.games.isSignedIn(), c.signedIn);
  }
}

TEST_F(GameServicesSandboxTest, AuthenticateDuringASignInJoinsIt) {
  listen();
  services.games.authenticate();
  services.games.authenticate();
  engine.runFor(0.5);
  // Both calls appear in the trace, but the player is told once: the second call shares the answer
  // of the first instead of starting another.
  EXPECT_EQ(heard, std::vector<std::string>{"succeeded:Player"});
  EXPECT_EQ(traced("games", "call"), (std::vector<std::string>{"authenticate", "authenticate"}));
}

TEST_F(GameServicesSandboxTest, SignOutRaisesSignedOutOnlyWhenSignedIn) {
  listen();
  services.games.signOut();
  engine.step();
  EXPECT_TRUE(heard.empty());
  signIn();
  services.games.signOut();
  // The state changes inside the call, while the signedOut event is only expected after the next
  // step.
  EXPECT_FALSE(services.games.isSignedIn());
  engine.step();
  EXPECT_EQ(heard, (std::vector<std::string>{"succeeded:Player", "signedOut"}));
}

TEST_F(GameServicesSandboxTest, UnlocksAndScoresOfASignedInPlayerAreRecorded) {
  signIn();
  services.games.unlockAchievement("ach-1", true);
  services.games.unlockAchievement("ach-2", true);
  // Unlocking the same achievement again adds no second entry; the list keeps the order of first
  // unlocks.
  services.games.unlockAchievement("ach-1", true);
  // Larger than a 32-bit integer can hold, so a score narrowed on its way would fail the check
  // below.
  services.games.submitScore("board-1", 1234567890123LL, "");
  services.games.submitScore("board-1", 7, "tag");
  EXPECT_EQ(sandbox().unlockedAchievements(), (std::vector<std::string>{"ach-1", "ach-2"}));
  EXPECT_TRUE(sandbox().isUnlocked("ach-2"));
  ASSERT_EQ(sandbox().submittedScores().size(), 2u);
  EXPECT_EQ(sandbox().submittedScores()[0].score, 1234567890123LL);
  EXPECT_EQ(sandbox().submittedScores()[1].metadata, "tag");
  const Json last = trace("games").back();
  EXPECT_EQ(last["call"], "submitScore");
  EXPECT_EQ(last["id"], "board-1");
  // The trace holds the score as text, not as a JSON number.
  EXPECT_EQ(last["value"], "7");
  EXPECT_EQ(last["detail"], "tag");
}

TEST_F(GameServicesSandboxTest, SignedOutPlayerGetsNoUnlocksScoresOrScreens) {
  services.games.unlockAchievement("ach-1", true);
  services.games.submitScore("board-1", 10, "");
  services.games.showAchievements();
  services.games.showLeaderboard("board-1");
  EXPECT_TRUE(sandbox().unlockedAchievements().empty());
  EXPECT_TRUE(sandbox().submittedScores().empty());
  EXPECT_TRUE(sandbox().screensShown().empty());
  // One entry for each of the four refused calls, so a refusal is traced even though nothing is
  // unlocked, submitted or shown.
  EXPECT_EQ(traced("games", "detail"), std::vector<std::string>(4, "not signed in"));
  EXPECT_TRUE(logged("no player is signed in"));
  signIn();
  services.games.showAchievements();
  services.games.showLeaderboard("board-1");
  EXPECT_EQ(sandbox().screensShown(), (std::vector<std::string>{"achievements", "leaderboard:board-1"}));
}

TEST_F(GameServicesSandboxTest, SavedGameRoundTrip) {
  signIn();
  const std::vector<std::uint8_t> data{'1', '_', '1', '_', '1'};
  std::vector<std::string> results;
  // The second field decides what happens when no save of that name exists: true creates it, as
  // here, while the false used for "new" below answers notFound and stores nothing.
  services.games.saveGame({"slot", true, data, "1 Best Distance", SavedGameConflictPolicy::MostRecentlyModified},
                          [&](SavedGameStatus s) { results.push_back(std::string(savedGameStatusName(s))); });
  // Requested before the save has been answered, yet it must return the saved bytes, 1_1_1:
  // requests take effect in the order they were made.
  services.games.loadSavedGame("slot", [&](const SavedGameData& d) {
    results.push_back(std::string(savedGameStatusName(d.status)) + " " + std::string(d.data.begin(), d.data.end()));
  });
  services.games.loadSavedGame(
      "other", [&](const SavedGameData& d) { results.push_back(std::string(savedGameStatusName(d.status))); });
  services.games.saveGame({"new", false, data, "", SavedGameConflictPolicy::MostRecentlyModified},
                          [&](SavedGameStatus s) { results.push_back(std::string(savedGameStatusName(s))); });
  engine.runFor(0.3);
  EXPECT_EQ(results, (std::vector<std::string>{"success", "success 1_1_1", "notFound", "notFound"}));
  ASSERT_TRUE(sandbox().savedGame("slot"));
  EXPECT_EQ(sandbox().savedGame("slot")->description, "1 Best Distance");
  EXPECT_FALSE(sandbox().savedGame("new"));
}

TEST_F(GameServicesSandboxTest, SavedGamesListAnswersThePlayersChoice) {
  std::vector<std::string> picks;
  auto pick = [&](const SavedGameSelection& s) {
    picks.push_back(std::string(savedGameStatusName(s.status)) + ":" + s.name);
  };
  // Made before signing in, so it is answered with notSignedIn; the same call after signIn gets as
  // far as the player's choice.
  services.games.showSavedGames("Saved Game Progress..", 5, false, false, pick);
  signIn();
  services.games.showSavedGames("Saved Game Progress..", 5, false, false, pick);
  sandbox().setSavedGameChoice("slot");
  // The choice is changed again before the engine runs on, yet this request still answers
  // success:slot, so the choice is taken at the time of the call and not at delivery.
  services.games.showSavedGames("Saved Game Progress..", 5, false, false, pick);
  sandbox().setSavedGameChoice("");
  services.games.showSavedGames("Saved Game Progress..", 5, false, false, pick);  // no add button: nothing new
  engine.runFor(0.3);
  EXPECT_EQ(picks, (std::vector<std::string>{"notSignedIn:", "cancelled:", "success:slot", "cancelled:"}));
  std::vector<Json> calls;
  for (const Json& e : trace("games"))
    if (e.value("call", "") == "showSavedGames") calls.push_back(e);
  ASSERT_EQ(calls.size(), 4u);
  // The first entry is the refused call, so the second is the first one made with a player signed
  // in.
  const Json call = calls[1];
  EXPECT_EQ(call["id"], "Saved Game Progress..");
  EXPECT_EQ(call["value"], "max 5, no add, no delete");
}

TEST_F(GameServicesSandboxTest, SavedGameCallbackOfADestroyedComponentIsNotCalled) {
  signIn();
  auto& owner = engine.createObject("GSConfig").addComponent<Listener>();
  int calls = 0;
  services.games.loadSavedGame("slot", {owner, [&](const SavedGameData&) { ++calls; }});
  // The owner goes while the answer is still under way. The 0.3 seconds that follow are enough for
  // a load to be answered, as the round trip above shows, so a count of zero means the callback
  // was skipped.
  engine.destroy(owner.sceneObject());
  engine.runFor(0.3);
  EXPECT_EQ(calls, 0);
}

TEST_F(GameServicesSandboxTest, PlusOneButtonIsFoundOnItsObjectAndCanBeHidden) {
  engine.createObject("PlusOne").addComponent<PlusOneButton>();
  SceneObject* holder = engine.find("PlusOne");
  ASSERT_TRUE(holder);
  PlusOneButton* button = holder->getComponent<PlusOneButton>();
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->visible());
  button->createButtons();
  EXPECT_TRUE(button->visible());
  button->hide();
  EXPECT_FALSE(button->visible());
  // Hiding changes only visibility; the buttons still count as created.
  EXPECT_TRUE(button->buttonsCreated());
  EXPECT_EQ(traced("games", "call"), (std::vector<std::string>{"plusOne.create", "plusOne.hide"}));
  EXPECT_EQ(trace("games").back()["id"], "PlusOne");
}

}  // namespace
}  // namespace velmora::test
