// End-to-end: runs the built `velmora` command on scenario scripts and on autoplay, with
// stores and traces in a directory of the test's own, and reads what it writes.
#include "CommandFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::test {
namespace {

// ---- a ride by taps ---------------------------------------------------------------------

TEST_F(Command, ATapDrivenRideFromTheMenuToHome) {
  // The fixture runs the command in the test's directory, so t.jsonl lands there, while the JSON
  // report goes to standard output, which r.report() parses whole. The store starts out missing,
  // because SetUp empties the directory.
  const Result r = velmora({"--seconds", "100", "--script", script("ride.txt"), "--prefs", "prefs.sqlite", "--trace",
                            "t.jsonl", "--report", "json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // A ride that goes as scripted prints nothing here, so a warning fails the test even when the
  // exit status is 0.
  EXPECT_EQ(r.err, "");
  const Json report = r.report();
  EXPECT_EQ(report["play"]["input"], "script");
  EXPECT_EQ(report["play"]["lastScene"], "HorseSelection");
  // Fatal, because the lines below index runs[0] and runs[1], and indexing a const array past its
  // end is undefined.
  ASSERT_EQ(report["runs"].size(), 2u) << report.dump(2);
  const Json& first = report["runs"][0];
  EXPECT_EQ(first["horse"], 1);
  // A run that ends declined has one death more than it has save-mes. Here the first death is
  // bought back with a key and the second is declined, so 2 = 1 + 1; the second run has 1 = 0 + 1.
  EXPECT_EQ(first["deaths"], 2);
  EXPECT_EQ(first["saveMes"], 1);
  EXPECT_EQ(first["keysUsed"], 1);
  EXPECT_EQ(first["ended"], "declined");
  const Json& second = report["runs"][1];
  EXPECT_EQ(second["deaths"], 1);
  EXPECT_EQ(second["saveMes"], 0);
  EXPECT_EQ(second["ended"], "declined");
  EXPECT_EQ(report["progress"]["keys"], 2);
  EXPECT_GE(report["adsShown"]["rewarded"], 1);
  // The store was new, so no older record can win: the best distance must be the longer of these
  // two runs.
  EXPECT_EQ(report["progress"]["bestDistance"], std::max(first["distance"].get<int>(), second["distance"].get<int>()));

  const std::vector<Json> events = trace(dir / "t.jsonl");
  std::vector<std::string> scenes;
  for (const Json& e : of(events, "scene")) scenes.push_back(e["name"]);
  // After the menu first appears, each change of scene passes through LoadingScene: into the first
  // run, into the second by way of the try-again board, and back to the menu.
  EXPECT_EQ(scenes, (std::vector<std::string>{"Launch", "HorseSelection", "LoadingScene", "Game", "LoadingScene",
                                              "Game", "LoadingScene", "HorseSelection"}));
  // The run's boards come and go in the trace as the menu's do.
  std::vector<std::string> runBoards;
  for (const Json& e : of(events, "board"))
    if (e["name"] == "saveMe" || e["name"] == "tryAgain")
      runBoards.push_back(e["name"].get<std::string>() + (e["shown"] ? " in" : " out"));
  // One saveMe pair per death and one tryAgain pair per run: two deaths and a decline give the
  // first six entries, one death and a decline the last four. A board shown twice without going
  // out between would break the alternation.
  EXPECT_EQ(runBoards,
            (std::vector<std::string>{"saveMe in", "saveMe out", "saveMe in", "saveMe out", "tryAgain in",
                                      "tryAgain out", "saveMe in", "saveMe out", "tryAgain in", "tryAgain out"}));
  const std::vector<Json> urls = of(events, "url");
  ASSERT_EQ(urls.size(), 1u);
  // Only the path and the query are compared, so the host may change without touching this test.
  EXPECT_NE(urls[0]["address"].get<std::string>().find("/store/apps/developer?id=Orvane"), std::string::npos);
}

// Every event carries its time, frame and kind; each kind its own fields.
TEST_F(Command, TraceEventsCarryTheirFields) {
  ASSERT_EQ(
      velmora({"--seconds", "100", "--script", script("ride.txt"), "--prefs", "prefs.sqlite", "--trace", "t.jsonl"})
          .code,
      0);
  const std::vector<Json> events = trace(dir / "t.jsonl");
  // Without this an empty trace would pass the loop below unchecked.
  ASSERT_FALSE(events.empty());
  double lastT = 0;
  for (const Json& e : events) {
    // The JSON parser keeps a whole number of zero or more as unsigned, so a negative or
    // fractional frame fails here. The check is fatal so that the reads of t below find a number.
    ASSERT_TRUE(e["t"].is_number() && e["frame"].is_number_unsigned() && e["ev"].is_string()) << e;
    EXPECT_GE(e["t"].get<double>(), lastT - 0.02) << e;  // fixed steps stamp their own clock
    // Keeps the latest time seen rather than the last one, so the slack above cannot add up. After
    // 5.00 an event at 4.99 passes and one at 4.97 fails; with a plain assignment every event
    // could slip back a little further.
    lastT = std::max(lastT, e["t"].get<double>());
  }
  // A kind may have events of different shapes: a pref write carries a value, a pref removal a
  // deleted mark. Such a kind is listed once per shape, and `having` picks the first event of that
  // shape; when it is null, the first event of the kind will do.
  const struct {
    const char* kind;
    std::vector<const char*> fields;
    const char* having = nullptr;  // a field the chosen event must have
  } kinds[] = {
      {"scene", {"name"}},
      {"pref", {"key", "type", "value"}, "value"},
      {"pref", {"key", "deleted"}, "deleted"},
      {"url", {"address"}},
      {"ads", {"kind", "unit", "detail"}},
      {"billing", {"product", "detail"}},
      {"games", {"id", "value", "detail"}},
      {"push", {"call", "key", "value", "detail"}},
      {"sound", {"clip", "source"}},
      {"board", {"name", "shown"}},
      {"log", {"level", "text"}},
      {"script", {"line", "command"}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const Json* found = nullptr;
    for (const Json& e : events)
      if (e["ev"] == k.kind && (!k.having || e.contains(k.having))) {
        found = &e;
        break;
      }
    // Fatal, because the next line dereferences the pointer. It points into `events`, which must
    // not change while it is in use.
    ASSERT_NE(found, nullptr);
    for (const char* f : k.fields) EXPECT_TRUE(found->contains(f)) << *found << " lacks " << f;
  }
  // The table looks at one event per kind and only at whether its fields exist. The ride test uses
  // `shown` as a condition, which throws for anything but a boolean, so the type is checked here
  // on every board event.
  for (const Json& e : of(events, "board")) EXPECT_TRUE(e["shown"].is_boolean()) << e;
}

// ---- bad input -----------------------------------------------------------------------

TEST_F(Command, BadArgumentsAndScriptsAreOneLineAndChangeNothing) {
  // A value no refused command would leave by chance; it is read back after all the cases to show
  // that none of them changed the store.
  ASSERT_EQ(velmora({"prefs", "--prefs", "prefs.sqlite", "set", "totalcoins", "int", "777"}).code, 0);
  const std::string missing = (dir / "none.txt").string();
  // Status 2 stands for refused input, status 1 for a trace file that cannot be created. The
  // message need only be part of the error line. The values for --seconds cover zero, a word,
  // infinity, which reads as a number but has no end, and one just above the limit.
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"--seconds", "0"}, 2, "--seconds must be more than 0"},
      {{"--seconds", "soon"}, 2, "--seconds"},
      {{"--seconds", "inf"}, 2, "--seconds must be more than 0"},
      {{"--seconds", "10000000.5"}, 2, "--seconds must be more than 0 and at most 10000000"},
      {{"--seed", "-1"}, 2, "--seed: the seed is a whole number"},
      {{"--report", "xml"}, 2, "--report"},
      {{"--screen", "wide"}, 2, "--screen takes WIDTHxHEIGHT"},
      {{"--set", "nonsense"}, 2, "--set"},
      {{"--set", "autoplay.overlooked=lots"}, 2, "autoplay.overlooked"},
      {{"--log", "loud"}, 2, "--log takes"},
      {{"--scene", "Moon"}, 2, "no scene named 'Moon'"},
      {{"--autoplay", "--script", script("ride.txt")}, 2, "--autoplay"},
      {{"--script", missing}, 2, missing + ": cannot read the script"},
      {{"--script", script("bad.txt")}, 2, script("bad.txt") + ":4: usage: tap-gui NAME"},
      {{"--settings", (dir / "none.json").string()}, 2, "none.json"},
      {{"--frobnicate"}, 2, "--frobnicate"},
      {{"--fresh", "--trace", (dir / "no" / "such" / "t.jsonl").string()}, 1, "cannot write the trace file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--prefs", "prefs.sqlite"});
    const Result r = velmora(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // One line break means one line: a usage text or a second complaint after the first would
    // fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  const Result kept = velmora({"prefs", "--prefs", "prefs.sqlite", "get", "totalcoins"});
  EXPECT_EQ(kept.out, "777\n");
  // The sandbox account is written beside the store under the store's name plus a suffix; its
  // absence shows that no case got as far as a play that saves one.
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.sandbox.json"));
}

// A copy of the binary moved away from the game's files would play without the settings
// (no remote configuration, no ads, no save-me) and report it as a play: it stops instead,
// before the store is touched, and plays again once told where the files are.
TEST_F(Command, ACopyAwayFromTheGamesFilesSaysSoAndChangesNothing) {
  ASSERT_EQ(velmora({"prefs", "--prefs", "prefs.sqlite", "set", "totalcoins", "int", "777"}).code, 0);
  const fs::path bin = dir / "elsewhere" / "bin";
  fs::create_directories(bin);
  // Only the binary is copied. No share folder stands next to the new bin, and that is the
  // condition under test.
  fs::copy_file(VELMORA_COMMAND, bin / "velmora");
  // The fixture's velmora() starts the built command, so the copy needs its own runner. It passes
  // the same data directory and home, which keeps the machine's own store out of this test too.
  const auto run = [&](std::vector<std::string> args) {
    std::vector<std::string> words{(bin / "velmora").string()};
    words.insert(words.end(), args.begin(), args.end());
    return runProgram(std::move(words), dir, {"XDG_DATA_HOME=" + dir.string(), "HOME=" + dir.string()});
  };
  const ProgramOutput lost = run({"--fresh", "--prefs", "prefs.sqlite", "--seconds", "5"});
  EXPECT_EQ(lost.code, 2) << lost.err;
  // The expected folder follows from where the binary is, not from the working directory:
  // elsewhere/bin/velmora leads to elsewhere/share/velmora, although the command runs in `dir`.
  EXPECT_NE(lost.err.find("the game's files are not at " + (dir / "elsewhere" / "share" / "velmora").string()),
            std::string::npos)
      << lost.err;
  EXPECT_EQ(std::count(lost.err.begin(), lost.err.end(), '\n'), 1) << lost.err;
  EXPECT_EQ(lost.out, "");
  EXPECT_EQ(velmora({"prefs", "--prefs", "prefs.sqlite", "get", "totalcoins"}).out, "777\n");

  // The first parent_path drops the file name and the second drops bin, so for x/bin/velmora this
  // gives x/share/velmora.
  const fs::path shipped = fs::path(VELMORA_COMMAND).parent_path().parent_path() / "share" / "velmora";
  const ProgramOutput told =
      run({"--prefs", "prefs.sqlite", "--seconds", "1", "--settings", (shipped / "settings.json").string()});
  EXPECT_EQ(told.code, 0) << told.err;
}

// ---- progress ----------------------------------------------------------------------

TEST_F(Command, ProgressCarriesOverBetweenInvocations) {
  // All four plays below share this store and each builds on what the one before left, so their
  // order matters and none can be moved or dropped alone.
  const std::vector<std::string> store{"--prefs", "prefs.sqlite", "--report", "json"};
  // The arguments come by value because the store's are appended to them. The status check is
  // EXPECT, since a fatal assertion cannot be used in a function that returns a value.
  auto play = [&](std::vector<std::string> args) {
    args.insert(args.end(), store.begin(), store.end());
    const Result r = velmora(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.report();
  };

  // A coin pack bought and granted, the play over before the game consumed it.
  const Json a = play({"--seconds", "3", "--script", script("buy-at-once.txt")});
  EXPECT_EQ(a["progress"]["coinBalance"], 100000);
  EXPECT_EQ(a["purchases"]["billing"][0]["orderId"], "GPA.SANDBOX-00001");
  const Json account = Json::parse(readFile(dir / "prefs.sqlite.sandbox.json"));
  EXPECT_EQ(account["billing"]["nextOrderNumber"], 2);
  // Still owned means granted but not consumed: the state the next play has to clear up.
  ASSERT_EQ(account["billing"]["owned"].size(), 1u);

  // The next invocation consumes the owned one without granting it again, and a new
  // purchase gets a new order id, so it is granted too.
  const Json b = play({"--seconds", "10", "--script", script("buy-later.txt")});
  EXPECT_EQ(b["purchases"]["billing"][0]["orderId"], "GPA.SANDBOX-00002");
  // 100000 from the first play plus 100000 for the new order. Granting the leftover purchase again
  // would make it 300000.
  EXPECT_EQ(b["progress"]["coinBalance"], 200000);

  // Rich now, the bot buys the cheapest horse and rides it; the next time the next one.
  const Json c = play({"--seconds", "40"});
  ASSERT_EQ(c["purchases"]["horses"].size(), 1u) << c.dump(2);
  EXPECT_EQ(c["purchases"]["horses"][0], (Json{{"horse", 2}, {"coins", 10000}}));
  EXPECT_EQ(c["runs"][0]["horse"], 2);
  EXPECT_EQ(c["progress"]["horsesOwned"], (Json{1, 2}));
  // 200000 less the 10000 for the horse. The bound is a floor, so coins gained during the ride do
  // not break it.
  EXPECT_GE(c["progress"]["coinBalance"], 190000);

  const Json d = play({"--seconds", "40", "--trace", "d.jsonl"});
  ASSERT_EQ(d["purchases"]["horses"].size(), 1u) << d.dump(2);
  EXPECT_EQ(d["purchases"]["horses"][0], (Json{{"horse", 3}, {"coins", 25000}}));
  EXPECT_EQ(d["progress"]["horsesOwned"], (Json{1, 2, 3}));
  EXPECT_GE(d["progress"]["bestDistance"], c["progress"]["bestDistance"]);
  EXPECT_GE(d["progress"]["coinBalance"], c["progress"]["coinBalance"].get<int>() - 25000);
  // The run starts with the keys the last one left.
  const std::string keys = "keys for save-me: " + std::to_string(c["progress"]["keys"].get<int>());
  bool found = false;
  // The whole log line must match, so a balance of 2 is not taken for one of 20.
  for (const Json& e : of(trace(dir / "d.jsonl"), "log")) found = found || e["text"] == keys;
  EXPECT_TRUE(found) << keys;
}

TEST_F(Command, ADamagedSandboxAccountIsSetAsideAndSaidSo) {
  const fs::path side = dir / "prefs.sqlite.sandbox.json";
  std::ofstream(side) << "{ not json";
  const Result r = velmora({"--seconds", "2", "--prefs", "prefs.sqlite"});
  // A damaged account does not stop the play: it ends with status 0, and the notice on standard
  // error is the only sign.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite.sandbox.json: not JSON; set aside as"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(dir / "prefs.sqlite.sandbox.json.damaged"), "{ not json");
  // This store has granted no purchase, so the fresh account starts numbering at 1.
  EXPECT_EQ(Json::parse(readFile(side))["billing"]["nextOrderNumber"], 1);
}

// ---- the services ------------------------------------------------------------------

TEST_F(Command, ACoinsNotificationOpenedFromOutsidePaysOnce) {
  const Result r = velmora({"--seconds", "20", "--script", script("push-coins.txt"), "--prefs", "prefs.sqlite",
                            "--trace", "t.jsonl", "--report", "json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Three deliveries, one payment: 500 for the first opening, nothing for the same id again,
  // nothing for the one in front. Paying each would give 1300.
  EXPECT_EQ(r.report()["progress"]["coinBalance"], 500);
  EXPECT_EQ(r.report()["play"]["lastScene"], "HorseSelection");
  const std::vector<Json> events = trace(dir / "t.jsonl");
  std::vector<std::string> opened;
  for (const Json& e : of(events, "push"))
    if (e["call"] == "open") opened.push_back(e["key"].get<std::string>() + " " + e["detail"].get<std::string>());
  EXPECT_EQ(opened, (std::vector<std::string>{R"(notification-1 opened, extra data {"coins":"500"})",
                                              R"(notification-1 opened, extra data {"coins":"500"})",
                                              R"(notification-2 in front, extra data {"coins":"300"})"}));
  std::vector<Json> balance;
  for (const Json& e : of(events, "pref"))
    if (e["key"] == "totalcoins" && e["type"] == "int") balance.push_back(e["value"]);
  // The list of writes says more than the final balance: a second credit that was later taken back
  // would still show up here.
  EXPECT_EQ(balance, std::vector<Json>{500}) << "one credit, of the notification opened from outside";

  // What the player sees: the menu's coin label, read from the scene after each delivery.
  auto shown = [&](const char* file) -> std::string {
    const Json scene = Json::parse(readFile(dir / file));
    for (const Json& object : scene["objects"])
      if (object["name"] == "CoinsText_HS")
        for (const Json& c : object["components"])
          if (c["type"] == "GuiText") return c["text"];
    // A missing label gives a text that matches no expected balance, so it fails with a readable
    // cause instead of throwing.
    return "(no coin label)";
  };
  EXPECT_EQ(shown("shown-before.json"), "0");
  EXPECT_EQ(shown("shown-opened.json"), "500");
  EXPECT_EQ(shown("shown-again.json"), "500") << "the same notification pays once";
  EXPECT_EQ(shown("shown-front.json"), "500") << "one in front pays nothing";
}

// The ad-removal button of the menu: once the purchase went through, no interstitial and
// no banner is asked for, by the ad controller or the plug-in, while rewarded videos still
// load and pay; and so on the next launch.
TEST_F(Command, AdRemovalBoughtInTheMenuStopsInterstitialsAndBannersButNotVideos) {
  // With `fromPurchase` set, events are skipped until the purchase succeeds; otherwise the whole
  // trace counts. The result holds texts such as "load rewarded" or "plugin SHOWADMOB". Destroy
  // calls are left out, since taking an ad down does not ask for one.
  auto adsAfter = [](const std::vector<Json>& events, bool fromPurchase) {
    std::vector<std::string> out;
    bool bought = !fromPurchase;
    for (const Json& e : events) {
      if (e["ev"] == "billing" && e.value("event", "") == "purchaseSucceeded") bought = true;
      if (!bought) continue;
      if (e["ev"] == "ads" && e.contains("call") && e["call"] != "destroy")
        out.push_back(e["call"].get<std::string>() + " " + e["kind"].get<std::string>());
      if (e["ev"] == "plugin" && (e["method"] == "SHOWADMOB" || e["method"] == "LOADADMOB"))
        out.push_back("plugin " + e["method"].get<std::string>());
    }
    return out;
  };
  auto only = [](const std::vector<std::string>& calls, std::string_view kind) {
    // Matching by ending lets one helper ask broad and narrow questions: "interstitial" counts
    // loads and shows together, "ADMOB" counts both plug-in methods, and "show rewarded" counts
    // shows alone.
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.ends_with(kind); });
  };

  const Result first = velmora({"--seconds", "70", "--script", script("no-ads.txt"), "--prefs", "prefs.sqlite",
                                "--trace", "first.jsonl", "--report", "json"});
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<Json> one = trace(dir / "first.jsonl");
  std::vector<std::string> bought;
  for (const Json& e : of(one, "billing"))
    if (e.value("event", "") == "purchaseSucceeded") bought.push_back(e["product"]);
  // Fatal, because without the purchase adsAfter would return an empty list and the zero counts
  // below would hold for the wrong reason.
  ASSERT_EQ(bought, std::vector<std::string>{"com.orvane.herdrush.noads"});
  std::vector<std::string> calls = adsAfter(one, true);
  EXPECT_EQ(only(calls, "interstitial") + only(calls, "banner") + only(calls, "ADMOB"), 0) << Json(calls).dump();
  EXPECT_GE(only(calls, "show rewarded"), 1) << "the save-me video still plays";
  EXPECT_EQ(first.report()["runs"][0]["saveMes"], 1);

  const Result second = velmora({"--seconds", "70", "--script", script("no-ads-later.txt"), "--prefs", "prefs.sqlite",
                                 "--trace", "second.jsonl", "--report", "json"});
  ASSERT_EQ(second.code, 0) << second.err;
  // The purchase was made in the play before, so the ads must be off from this trace's first event
  // onward; what carries that over is the shared store.
  calls = adsAfter(trace(dir / "second.jsonl"), false);
  EXPECT_EQ(only(calls, "interstitial") + only(calls, "banner") + only(calls, "ADMOB"), 0) << Json(calls).dump();
  EXPECT_GE(only(calls, "load rewarded"), 1);
  EXPECT_GE(only(calls, "show rewarded"), 1);
  EXPECT_EQ(second.report()["runs"][0]["saveMes"], 1);
}

// The try-again board's share button: through the social component to the messaging
// app, on the maker's web-view plug-in.
TEST_F(Command, TheTryAgainBoardsShareReachesTheMessagingApp) {
  const Result r =
      velmora({"--seconds", "40", "--script", script("share.txt"), "--prefs", "prefs.sqlite", "--trace", "t.jsonl"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<Json> shares;
  for (const Json& e : of(trace(dir / "t.jsonl"), "plugin"))
    if (e["class"] == "com.quessa.moregames.webViewClass") shares.push_back(e);
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["method"], "WhatsAppShare");
  // The settings' text, a line break, then the share link (the configuration document's
  // when it carries one).
  ASSERT_EQ(shares[0]["args"].size(), 1u);
  const std::string text = shares[0]["args"][0];
  // rfind with position 0 tests a prefix. The rest of the link is left open because it may come
  // from the configuration.
  EXPECT_EQ(text.rfind("Ride the endless track with me!\nhttps://", 0), 0u) << text;
}

// ---- determinism -------------------------------------------------------------------

TEST_F(Command, TheSameSeedGivesTheSameTraceAndReport) {
  // Neither --seed nor --prefs is given: both plays take the default seed, and each keeps its
  // store in its own data directory, so the second does not start from the first one's progress.
  const std::vector<std::string> args{"--seconds", VELMORA_LONG_PLAY_SECONDS, "--trace", "t.jsonl", "--report", "json"};
  const Result one = velmora(args, dir / "one");
  // A deeper path with a space in it: if a path leaked into the trace or the report, the two
  // outputs would differ.
  const Result two = velmora(args, dir / "a" / "second place");
  ASSERT_EQ(one.code, 0) << one.err;
  ASSERT_EQ(two.code, 0) << two.err;
  const std::string traceOne = readFile(dir / "one" / "t.jsonl");
  const std::string traceTwo = readFile(dir / "a" / "second place" / "t.jsonl");
  EXPECT_FALSE(traceOne.empty());
  // Compared as a plain condition, so a failure prints one short message rather than two complete
  // traces.
  EXPECT_TRUE(traceOne == traceTwo) << "the traces differ";
  EXPECT_EQ(one.out, two.out);
  // Nothing of the machine: no paths, no clock.
  EXPECT_EQ(traceOne.find(dir.string()), std::string::npos);
  const Json report = one.report();
  EXPECT_EQ(report["play"]["input"], "autoplay");
  EXPECT_GE(report["runs"].size(), 1u);
  // This matches raw text, so it depends on the trace writing `tap` straight after `ev` with no
  // spaces between.
  EXPECT_NE(traceOne.find(R"("ev":"bot","tap":"Selectionplay")"), std::string::npos) << "the bot never rode";
}

}  // namespace
}  // namespace velmora::test
