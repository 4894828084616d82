// End-to-end: the command under bad input and faults. Each failure ends with its exit
// status and one line naming the cause, and nothing in the store changes where the
// input was refused.
#include "CommandFixture.h"

#include "platform/prefs/PrefsStore.h"
#include "support/WriteLockHolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

namespace velmora::test {
namespace {

long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

std::string writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}

// Bad input is exit 2 before the store is opened: no store appears.
TEST_F(Command, BadSettingsAndScriptValuesStopBeforeTheStoreIsOpened) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(10000, '}');
  const std::string deepFile = writeFile(dir / "deep.json", deep);
  const std::string floatScript = writeFile(dir / "float.txt", "at 0 pref volume float 1e39\n");
  const std::string keyScript = writeFile(dir / "key.txt", "at 0 pref \"\" int 1\n");
  fs::create_directories(dir / "settings-dir");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--settings", (dir / "settings-dir").string()}, "is a folder"},
      {{"--settings", deepFile}, "settings are nested deeper than 32 levels"},
      {{"--set", "screen.width=0"}, "setting screen.width = '0' must be a whole number of pixels"},
      // --set repeats: the second one is read too.
      {{"--set", "screen.width=800", "--set", "web.maxRedirects=many"}, "setting web.maxRedirects = 'many'"},
      {{"--set", "billing.sandbox.firstOrderNumber=2147483648"}, "billing.sandbox.firstOrderNumber"},
      {{"--set", "billing.sandbox.firstOrderNumber=0"}, "billing.sandbox.firstOrderNumber"},
      {{"--set", "services.sandbox.answerDelay=-1"}, "services.sandbox.answerDelay"},
      {{"--script", floatScript}, floatScript + ":1: not a number within the float range: 1e39"},
      {{"--script", keyScript}, keyScript + ":1: the key is empty"},
      {{"prefs", "--prefs", "prefs.sqlite", "set", "a\tb", "int", "1"}, "holds a control character"},
      {{"prefs", "--prefs", "prefs.sqlite", "set", "", "int", "1"}, "the key is empty"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (args[0] != "prefs") args.insert(args.end(), {"--prefs", "prefs.sqlite"});
    const Result r = velmora(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
  }
  // Both --set are taken.
  const Result two = velmora({"--seconds", "1", "--prefs", "prefs.sqlite", "--set", "screen.width=800", "--set",
                              "screen.height=600", "--trace", "t.jsonl"});
  ASSERT_EQ(two.code, 0) << two.err;
}

// A bad scene is found before the account beside the store is read, so a damaged
// account stays where it is, for a play that can start.
TEST_F(Command, BadInputLeavesADamagedAccountWhereItIs) {
  const std::string account = writeFile(dir / "prefs.sqlite.sandbox.json", "{ damaged");
  const Result r = velmora({"--scene", "Moon", "--prefs", "prefs.sqlite"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(lines(r.err), 1) << r.err;
  EXPECT_EQ(readFile(account), "{ damaged");
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.sandbox.json.damaged"));
}

// A store the play cannot have: exit 1 with one line naming it, before anything is read
// or changed; the account beside it is not touched either.
TEST_F(Command, AStoreThatCannotBeHadStopsThePlayBeforeAnythingChanges) {
  ASSERT_EQ(velmora({"prefs", "--prefs", "held.sqlite", "set", "totalcoins", "int", "5"}).code, 0);
  fs::copy_file(dir / "held.sqlite", dir / "readonly.sqlite");
  ::chmod((dir / "readonly.sqlite").c_str(), 0444);
  fs::create_directories(dir / "folder.sqlite");
  const std::string account = writeFile(dir / "held.sqlite.sandbox.json", "{ damaged but kept");
  auto holder = PrefsStore::openFile(dir / "held.sqlite").store;  // another play
  ASSERT_TRUE(holder);
  const struct {
    std::string store;
    std::string why;
  } cases[] = {
      {"held.sqlite", "it is in use by another play of the game or a prefs command"},
      {"readonly.sqlite", "it is read-only"},
      {"/dev/null", "it is not a regular file"},
      {"folder.sqlite", "it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--seconds", "2", "--prefs", c.store},
                                                 {"prefs", "--prefs", c.store, "set", "totalcoins", "int", "9"}}) {
      const Result r = velmora(args);
      EXPECT_EQ(r.code, 1) << r.err;
      EXPECT_EQ(r.err, "velmora: The preference store '" + c.store + "' cannot be opened: " + c.why + ".\n");
      EXPECT_EQ(r.out, "");
    }
  }
  EXPECT_EQ(readFile(account), "{ damaged but kept");
  EXPECT_FALSE(fs::exists(dir / "held.sqlite.sandbox.json.damaged"));
  holder.reset();
  ::chmod((dir / "readonly.sqlite").c_str(), 0644);
  for (const char* store : {"held.sqlite", "readonly.sqlite"})
    EXPECT_EQ(velmora({"prefs", "--prefs", store, "get", "totalcoins"}).out, "5\n") << store;
}

// A trace that cannot be written and a store on a full disk: the play ends with exit 1
// and the cause.
TEST_F(Command, AFullDiskIsAFailureWithItsCause) {
  const Result trace = velmora({"--seconds", "5", "--prefs", "prefs.sqlite", "--trace", "/dev/full"});
  EXPECT_EQ(trace.code, 1);
  EXPECT_EQ(trace.err,
            "velmora: the trace file /dev/full could not be written (No space left on device); the trace is cut "
            "there\n");
  EXPECT_NE(velmora({"prefs", "--prefs", "prefs.sqlite", "get", "bestDist"}).code, 2) << "the store was kept";

  // Files may grow to 32 KiB: the trace fills that within a minute of play.
  const Result play = velmora({"--seconds", "60", "--prefs", "full.sqlite", "--trace", "t.jsonl"}, {}, 32768);
  EXPECT_EQ(play.code, 1) << play.err;
  EXPECT_NE(play.err.find("velmora: the trace file t.jsonl could not be written (File too large)"), std::string::npos)
      << play.err;
  ASSERT_EQ(velmora({"prefs", "--prefs", "full.sqlite", "set", "totalcoins", "int", "5"}).code, 0);

  // No room at all: not even the store's index can be made, and nothing changes.
  const Result set = velmora({"prefs", "--prefs", "full.sqlite", "set", "totalcoins", "int", "9"}, {}, 0);
  EXPECT_EQ(set.code, 1) << set.err;
  EXPECT_EQ(lines(set.err), 1) << set.err;
  EXPECT_EQ(velmora({"prefs", "--prefs", "full.sqlite", "get", "totalcoins"}).out, "5\n");
}

// Another program holds the store file's write lock for the whole play: the game plays
// on with its progress in memory, and at the end says that it could not be kept.
TEST_F(Command, AStoreThatRefusesWritesEndsThePlayWithExit1) {
  ASSERT_EQ(velmora({"prefs", "--prefs", "prefs.sqlite", "set", "totalcoins", "int", "5"}).code, 0);
  Result play, set;
  {
    const WriteLockHolder locker(VELMORA_SQLITE_LOCKER, dir / "prefs.sqlite");
    ASSERT_TRUE(locker.held());
    play = velmora({"--seconds", "5", "--prefs", "prefs.sqlite"});
    set = velmora({"prefs", "--prefs", "prefs.sqlite", "set", "totalcoins", "int", "9"});
  }
  EXPECT_EQ(play.code, 1);
  EXPECT_NE(play.err.find("velmora: the preference store 'prefs.sqlite' did not take every write (database is "
                          "locked); the play's latest progress is lost\n"),
            std::string::npos)
      << play.err;
  EXPECT_EQ(set.code, 1);
  EXPECT_EQ(set.err,
            "velmora prefs: the preference store 'prefs.sqlite' did not take the change (database is locked); nothing "
            "was changed\n");
  EXPECT_EQ(velmora({"prefs", "--prefs", "prefs.sqlite", "get", "totalcoins"}).out, "5\n");
}

// The account is gone, but the store remembers what it granted: the new account goes on
// after those order ids, so a new purchase is not taken for one already paid.
TEST_F(Command, ALostAccountGoesOnAfterTheOrdersTheStoreGranted) {
  const std::vector<std::string> store{"--prefs", "prefs.sqlite", "--report", "json"};
  auto play = [&](std::vector<std::string> args) {
    args.insert(args.end(), store.begin(), store.end());
    const Result r = velmora(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.report();
  };
  const Json a = play({"--seconds", "10", "--script", script("buy-later.txt")});
  EXPECT_EQ(a["purchases"]["billing"][0]["orderId"], "GPA.SANDBOX-00001");
  EXPECT_EQ(a["progress"]["coinBalance"], 100000);
  writeFile(dir / "prefs.sqlite.sandbox.json", "{ not json");
  const Json b = play({"--seconds", "10", "--script", script("buy-later.txt")});
  EXPECT_EQ(b["purchases"]["billing"][0]["orderId"], "GPA.SANDBOX-00002");
  EXPECT_EQ(b["progress"]["coinBalance"], 200000) << "the second pack was paid";
  fs::remove(dir / "prefs.sqlite.sandbox.json");
  const Json c = play({"--seconds", "10", "--script", script("buy-later.txt")});
  EXPECT_EQ(c["purchases"]["billing"][0]["orderId"], "GPA.SANDBOX-00003");
  EXPECT_EQ(c["progress"]["coinBalance"], 300000);
}

// The last order number is used by one purchase; the next is refused as a failed
// purchase, and nothing wraps round.
TEST_F(Command, AnAccountOutOfOrderNumbersRefusesPurchases) {
  const Result last = velmora({"--seconds", "10", "--script", script("buy-later.txt"), "--prefs", "prefs.sqlite",
                               "--report", "json", "--set", "billing.sandbox.firstOrderNumber=2147483646"});
  ASSERT_EQ(last.code, 0) << last.err;
  EXPECT_EQ(last.report()["purchases"]["billing"][0]["orderId"], "GPA.SANDBOX-2147483646");
  const Result none = velmora({"--seconds", "10", "--script", script("buy-later.txt"), "--prefs", "prefs.sqlite",
                               "--report", "json", "--trace", "t.jsonl"});
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(none.report()["purchases"]["billing"], Json::array());
  EXPECT_EQ(none.report()["progress"]["coinBalance"], 100000);
  bool refused = false;
  for (const Json& e : of(trace(dir / "t.jsonl"), "billing"))
    refused = refused || (e.value("event", "") == "purchaseFailed" &&
                          e["detail"] == "The account has no order numbers left. (response 6)");
  EXPECT_TRUE(refused);
}

// A script taps only what a person could: a button of a board not on screen is a
// warning naming the line, and nothing happens.
TEST_F(Command, ScriptTapsActOnlyOnWhatIsOnScreen) {
  const std::string s = writeFile(dir / "s.txt",
                                  "at 0 pref something text false\nat 5 tap-gui Selectionplay\n"
                                  "at 6 tap-gui TryAgainReset\n");
  const Result r = velmora({"--seconds", "12", "--script", s, "--prefs", "prefs.sqlite", "--trace", "t.jsonl"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> warnings;
  for (const Json& e : of(trace(dir / "t.jsonl"), "log"))
    if (e["level"] == "warn" && e["text"].get<std::string>().starts_with("s.txt:")) warnings.push_back(e["text"]);
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "s.txt:2: the GUI texture 'Selectionplay' is off screen; nothing was tapped",
                "s.txt:3: no GUI texture named 'TryAgainReset' is in the scene (unknown); nothing was tapped"}));
  for (const Json& e : of(trace(dir / "t.jsonl"), "scene")) EXPECT_NE(e["name"], "Game") << "rode from the menu";
}

// Waits take a script through menus and a run by what is on screen, whatever the timing.
TEST_F(Command, AScriptWaitsForScenesAndBoards) {
  const Result r = velmora({"--seconds", "200", "--script", script("ride-waits.txt"), "--prefs", "prefs.sqlite",
                            "--trace", "t.jsonl", "--report", "json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Json> events = trace(dir / "t.jsonl");
  std::vector<std::string> scenes;
  for (const Json& e : of(events, "scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Launch", "HorseSelection", "LoadingScene", "Game", "LoadingScene",
                                              "HorseSelection"}));
  for (const Json& e : of(events, "log")) EXPECT_NE(e["level"], "warn") << e;
  EXPECT_LT(r.report()["play"]["seconds"].get<double>(), 200) << "ended by its quit";
  EXPECT_EQ(r.report()["runs"][0]["ended"], "declined");
}

}  // namespace
}  // namespace velmora::test
