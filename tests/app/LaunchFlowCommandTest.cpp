// End-to-end: the launch flow as the command plays it, from the bundled configuration
// document, and from a backup address on a server on loopback when the primary fails.
#include "CommandFixture.h"
#include "platform/net/ImageCodec.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#if !defined(VELMORA_RESOURCES)
#error "the build names the shipped resources"
#endif

namespace velmora::test {
namespace {

// A fresh play reads the bundled configuration document, reaches the menu the way it says
// and paces the plug-in's interstitials by its delay, reporting as it goes.
TEST_F(Command, AFreshPlayReadsTheBundledDocumentAndPacesTheInterstitialsByIt) {
  const Result r = velmora({"--fresh", "--seconds", VELMORA_LONG_PLAY_SECONDS, "--trace", "t.jsonl"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Json> events = trace(dir / "t.jsonl");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["ev"], "scene");
  EXPECT_EQ(events[0]["name"], "Launch");

  // The -1 marks a moment not seen yet. A menu never reached stays at -1 and fails the lower bound
  // below, and an install report that never completes leaves the status at 0.
  double parsedAt = -1, menuAt = -1, installStatus = 0;
  std::map<std::string, Json> created;
  std::vector<double> shown;
  std::vector<std::string> screens;
  size_t deviceReport = 0;
  for (const Json& e : events) {
    const std::string kind = e["ev"];
    if (kind == "web" && e["phase"] == "done" && e["url"] == "file:allcommon.xml") {
      EXPECT_EQ(e["source"], "file");
      EXPECT_FALSE(e.contains("error"));
      parsedAt = e["t"];
    }
    // The kind and phase are tested first, so the url is read only from finished web events. A
    // reply without a status counts as 0 and cannot pass for 200.
    if (kind == "web" && e["phase"] == "done" &&
        e["url"].get<std::string>().find("/installcount.php?") != std::string::npos)
      installStatus = e.value("status", 0);
    // Only the first arrival at the menu counts; a later return to it must not move the time
    // measured against the parse.
    if (kind == "scene" && e["name"] == "HorseSelection" && menuAt < 0) menuAt = e["t"];
    // The first value written under each key is kept, so a count that changes during the long play
    // is still compared as it was created.
    if (kind == "pref" && e.contains("value") && !created.contains(e["key"])) created[e["key"]] = e["value"];
    if (kind == "plugin" && e["method"] == "SHOWADMOB" && e["result"] == "shown") shown.push_back(e["t"]);
    if (kind == "analytics" && e["hit"] == "appview") screens.push_back(e["params"]["cd"]);
    if (kind == "analytics" && e["hit"] == "event" && e["params"]["ec"] == "SystemInfo_since_v001") ++deviceReport;
  }
  ASSERT_GE(parsedAt, 0) << "the bundled document was not read";
  EXPECT_EQ(installStatus, 200) << "the install is reported once, answered by the sandboxed server";
  // No menu ad in the bundled document: the menu follows a second after the parse.
  EXPECT_GE(menuAt, parsedAt + 1.0);
  // The 0.2 s above the one-second wait is the tolerance: a parse at 0.5 s allows the menu from
  // 1.5 s up to, but not including, 1.7 s.
  EXPECT_LT(menuAt, parsedAt + 1.2);
  // The types matter as well as the values: "true" here is a string, while 10 and 3 are numbers,
  // and Json holds the two unequal. A key that was never written is looked up as null and fails
  // under its own name.
  const std::map<std::string, Json> launchEntries{{"firsttimeinstall", "true"},
                                                  {"newuser", "false"},
                                                  {"noadsdata", "false"},
                                                  {"rated", "false"},
                                                  {"ratedWithCoins", "false"},
                                                  {"CoinsEarned", 10},
                                                  {"Keys", 3},
                                                  {"missionsUnlocked", 1},
                                                  {"fbloginandinvite", 1},
                                                  {"gameOpenCount", 1},
                                                  {"Distanceata", 0}};
  for (const auto& [key, value] : launchEntries) EXPECT_EQ(created[key], value) << key;
  // The document's 60 s between the plug-in's interstitials, the first at the first run.
  ASSERT_GE(shown.size(), 1u);
  // Each gap must be strictly longer than the delay: ads at 12 s and 73 s pass, at 12 s and 72 s
  // they fail. A single ad leaves no gap to test.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i] - shown[i - 1], 60.0) << i;
  // This has to stop the test when it fails, since the range built next would otherwise run past
  // the end of the list.
  ASSERT_GE(screens.size(), 4u);
  EXPECT_EQ(
      (std::vector<std::string>(screens.begin(), screens.begin() + 4)),
      (std::vector<std::string>{"mylevel-Launch", "mylevel-HorseSelection", "mylevel-LoadingScene", "mylevel-Game"}));
  EXPECT_EQ(deviceReport, 12u);
  if (std::stod(VELMORA_LONG_PLAY_SECONDS) >= 600) {
    // A failed run's level-fail page shows one too, once the pause is over.
    bool afterAFall = false;
    // Times are compared for exact equality, so an ad counts only when its event carries the same
    // trace time as a level-fail event. One such match in the play is enough.
    for (const Json& e : events)
      if (e["ev"] == "analytics" && e["hit"] == "event" && e["params"]["ea"] == "LFail")
        afterAFall = afterAFall || std::find(shown.begin(), shown.end(), e["t"].get<double>()) != shown.end();
    EXPECT_TRUE(afterAFall);
    EXPECT_GE(shown.size(), 3u);
  }
}

// The primary address fails and the backup answers: the backup's document is in force (it
// asks for the menu ad, which the bot closes), and the error is reported to analytics.
TEST_F(Command, WithThePrimaryFailingTheBackupsDocumentIsInForce) {
  const std::string png = [] {
    Texture t;
    t.width = 32;
    t.height = 18;
    t.rgba.assign(32 * 18 * 4, 180);
    const auto bytes = encodePng(t);
    return std::string(bytes.begin(), bytes.end());
  }();
  // The text and the mutex are declared ahead of the server because its handler holds references
  // to both; they are then destroyed after it.
  std::string backup = readFile(fs::path(VELMORA_RESOURCES) / "allcommon.xml");
  std::mutex mutex;
  testing::LoopbackServer server([&](const testing::ReceivedRequest& r) {
    std::lock_guard lock(mutex);
    // The query is cut off so that only the path picks the reply. A target without one is kept
    // whole, and the install report, which has one, falls through to the plain 200.
    const std::string path = r.target.substr(0, r.target.find('?'));
    if (path == "/s3/allcommon.xml") return testing::ServerReply{500, "down for maintenance", {}};
    if (path == "/backup/allcommon.xml") return testing::ServerReply{200, backup, {}};
    if (path.starts_with("/promo/")) return testing::ServerReply{200, png, {{"Content-Type", "image/png"}}};
    return testing::ServerReply{200, "ok", {}};
  });
  const std::string base = server.url("");
  {
    // The document can be rewritten only now, as the server's address is known once it runs. The
    // lock ends with this block, before the command starts; held longer, it would block the
    // handler that must answer that command.
    std::lock_guard lock(mutex);
    auto replace = [&](const std::string& from, const std::string& to) {
      // The search resumes behind the inserted text, so a replacement is never scanned again. A
      // text that isn't found leaves the document as it was.
      for (size_t at = backup.find(from); at != std::string::npos; at = backup.find(from, at + to.size()))
        backup.replace(at, from.size(), to);
    };
    replace("https://promo.orvane.test/", base + "/promo/");
    replace(R"(need="false")", R"(need="true")");
    replace(R"(st="0_0_24" adtoaddelay="60")", R"(st="1_0_24" adtoaddelay="30")");
  }
  // The primary, backup, tracking, email and analytics addresses all lead to the one loopback
  // server, where the path tells the requests apart.
  const Result r = velmora({"--fresh", "--seconds", "20", "--trace", "t.jsonl", "--set", "web.sandboxOnly=false",
                            "--set", "remoteconfig.primaryUrl=" + base + "/s3/allcommon.xml", "--set",
                            "remoteconfig.backupUrl=" + base + "/backup/allcommon.xml", "--set",
                            "remoteconfig.trackingServer=" + base, "--set", "remoteconfig.emailServer=" + base, "--set",
                            "analytics.useHttps=false", "--set", "analytics.endpoint=" + base + "/collect"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Json> events = trace(dir / "t.jsonl");
  // Fetches, analytics events, the bot's tap and scene changes go into one list in trace order, so
  // the comparison below also checks the order between the different kinds.
  std::vector<std::string> sequence;
  for (const Json& e : events) {
    const std::string kind = e["ev"];
    // Dropping the base leaves only the path, so the expected text doesn't depend on the address
    // the server was given.
    if (kind == "web" && e["phase"] == "done" && e["url"].get<std::string>().find("allcommon.xml") != std::string::npos)
      sequence.push_back(e["url"].get<std::string>().substr(base.size()) + " " +
                         (e.contains("error") ? e["error"].get<std::string>() : "ok"));
    if (kind == "analytics" && e["hit"] == "event" && e["params"]["ec"] != "SystemInfo_since_v001")
      sequence.push_back(e["params"]["ec"].get<std::string>() + "/" + e["params"]["ea"].get<std::string>());
    if (kind == "bot" && e.value("tap", "") == "closeBtn") sequence.push_back("bot closes the menu ad");
    if (kind == "scene" && e["name"] == "HorseSelection") sequence.push_back("menu");
  }
  const std::vector<std::string> expected{"/s3/allcommon.xml HTTP status 500",
                                          "gamexml/s3error",
                                          "/backup/allcommon.xml ok",
                                          "bot closes the menu ad",
                                          "NewAd/MenuAdClosed",
                                          "menu"};
  // Only the opening of the sequence is fixed; whatever the rest of the 20 seconds adds after the
  // first menu is ignored.
  ASSERT_GE(sequence.size(), expected.size()) << ::testing::PrintToString(sequence);
  EXPECT_EQ(std::vector<std::string>(sequence.begin(), sequence.begin() + static_cast<long>(expected.size())),
            expected);
  // The hits reached the collection endpoint, the install report the tracking server.
  bool s3error = false, install = false, menuAd = false;
  // Each flag stays set once a request matches, so neither the order of arrival nor repeats matter
  // here.
  for (const auto& req : server.received()) {
    s3error = s3error || (req.target == "/collect" && req.body.find("ea=s3error") != std::string::npos);
    install = install || req.target == "/gamedownload/installcount.php?gamesid=com.orvane.herdrush";
    menuAd = menuAd || req.target == "/promo/menuad/herdrush-landscape.png";
  }
  EXPECT_TRUE(s3error);
  EXPECT_TRUE(install);
  EXPECT_TRUE(menuAd);
}

}  // namespace
}  // namespace velmora::test
