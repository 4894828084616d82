/*
 * Runs whole launches of an App to check what the analytics component stores and sends: the client
 * id, the start hit, the device report made once, the screen hits and the opt-out. Launches given
 * the same preferences file see what earlier ones stored, and the tests close one App before
 * opening the next on that file. Hits are read back from the engine's trace, as screen names or as
 * flattened event lines.
 */
#include "social/Analytics.h"

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using velmora::Json;

velmora::AppConfig analyticsConfig(const std::filesystem::path& store, bool network) {
  velmora::AppConfig c;
  c.prefsPath = store;
  c.settings.set("analytics.endpoint", "http://collect.test/collect");
  c.settings.set("analytics.secureEndpoint", "https://collect.test/collect");
  // Fixed in the settings, so the network is already on or off when the first scene loads.
  c.settings.set("device.network", network ? "true" : "false");
  return c;
}

// One launch of a game whose first scene holds the analytics component, on a store kept
// in a file so that a second launch finds what the first left.
struct Launch {
  velmora::App app;

  explicit Launch(const std::filesystem::path& store, bool network = true, velmora::SystemInfo info = {})
      : app(analyticsConfig(store, network)) {
    // Switched on before the first scene loads, or the start hit would be missing from hits().
    app.engine().trace().keepInMemory(true);
    // An info without an operating system, as the default argument has, leaves the sandbox's own
    // device in place.
    if (!info.operatingSystem.empty()) app.sandboxes().device().setSystemInfo(info);
    auto& scenes = app.engine().scenes();
    scenes.registerScene("Launch", [](velmora::Engine& e) {
      auto& a = e.createObject("Analytics").addComponent<Analytics>();
      a.trackingID = "UA-424242-1";
      a.appName = "Velmora";
      a.appVersion = "1.4";
    });
    // These scenes hold no analytics component, so a screen hit for one of them proves that the
    // first component outlived its own scene.
    for (const char* name : {"HorseSelection", "Game", "LoadingScene"})
      scenes.registerScene(name, [](velmora::Engine&) {});
    // A second component with other values, so that a takeover of the tracker would show in the
    // app name.
    scenes.registerScene("Later", [](velmora::Engine& e) {
      auto& a = e.createObject("AnalyticsAgain").addComponent<Analytics>();
      a.appName = "Impostor";
      a.trackingID = "UA-1-1";
    });
    load("Launch");
  }
  void load(const char* scene) {
    app.engine().scenes().loadScene(scene);
    app.engine().step();
  }
  std::vector<Json> hits() { return app.engine().trace().eventsOf("analytics"); }
  std::vector<std::string> screens() {
    std::vector<std::string> out;
    for (const Json& h : hits())
      if (h["hit"] == "appview") out.push_back(h["params"]["cd"]);
    return out;
  }
  // Flattens each event of the category to "action | label | value", leaving out a label or value
  // the hit lacks: "processorCount | 8 | 8" has both, "processorType | ARM64" only a label.
  std::vector<std::string> events(std::string_view category) {
    std::vector<std::string> out;
    for (const Json& h : hits())
      if (h["hit"] == "event" && h["params"]["ec"] == category) {
        std::string line = h["params"]["ea"].get<std::string>();
        if (h["params"].contains("el")) line += " | " + h["params"]["el"].get<std::string>();
        if (h["params"].contains("ev")) line += " | " + h["params"]["ev"].get<std::string>();
        out.push_back(line);
      }
    return out;
  }
  velmora::PrefsStore& prefs() { return app.prefs(); }
};

struct AnalyticsTest : ::testing::Test {
  // Must stay above store, whose initialiser reads it.
  velmora::test::TempDir dir;
  std::filesystem::path store = dir / "prefs.sqlite";
};

// Digits pass in either case; only letters must match the case asked for. Empty text passes too,
// so the length has to be checked separately.
bool isHex(const std::string& s, bool upper) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c)) ||
        (std::isalpha(static_cast<unsigned char>(c)) && (upper ? !std::isupper(c) : !std::islower(c))))
      return false;
  return true;
}

TEST_F(AnalyticsTest, TheFirstLaunchWithNetworkMakesTheIdStartsAndReportsTheDevice) {
  std::string clientId;
  {
    Launch first(store, true,
                 {"Android OS 14", "ARM64", 8, 3000, 1000, "Adreno 740", "Qualcomm", 77, 20803, "OpenGL ES 3.2",
                  "Pixel-ish", "Deutsch"});
    clientId = first.prefs().getString(Analytics::kClientIdKey);
    // Fatal on purpose: substr(8) below throws on an id shorter than eight characters.
    ASSERT_EQ(clientId.size(), 16u);
    EXPECT_TRUE(isHex(clientId.substr(0, 8), true)) << clientId;
    EXPECT_TRUE(isHex(clientId.substr(8), false)) << clientId;
    // The sandbox phone's clock starts at 2024-01-01T09:00:00 UTC.
    EXPECT_EQ(clientId.substr(0, 8), "65927F10");

    const auto hits = first.hits();
    // One start hit and the twelve device events.
    ASSERT_EQ(hits.size(), 13u);
    const Json& start = hits[0]["params"];
    EXPECT_EQ(hits[0]["hit"], "appview");
    EXPECT_EQ(start["tid"], "UA-424242-1");
    EXPECT_EQ(start["cid"], clientId);
    EXPECT_EQ(start["an"], "Velmora");
    EXPECT_EQ(start["av"], "1.4");
    EXPECT_EQ(start["sr"], "1920x1080");
    EXPECT_EQ(start["vp"], "1920x1080");
    EXPECT_EQ(start["ul"], "Deutsch");
    EXPECT_EQ(start["cd"], "mylevel-Launch");
    // The memory rows show that the label is a coarser figure while the value stays exact: 3000 is
    // labelled 2944, and 1000 is labelled 992.
    EXPECT_EQ(first.events("SystemInfo_since_v001"),
              (std::vector<std::string>{"ScreenDPI | 160 | 160", "operatingSystem | Android OS 14",
                                        "processorType | ARM64", "processorCount | 8 | 8",
                                        "systemMemorySize | 2944 | 3000", "graphicsMemorySize | 992 | 1000",
                                        "graphicsDeviceName | Adreno 740", "graphicsDeviceVendor | Qualcomm",
                                        "graphicsDeviceID | 77 | 77", "graphicsDeviceVendorID | 20803 | 20803",
                                        "graphicsDeviceVersion | OpenGL ES 3.2", "deviceModel | Pixel-ish"}));
    // The report leaves its time in seconds since 1970: 0x65927F10 is 1704099600, the same number
    // that opens the client id in hex.
    EXPECT_EQ(first.prefs().getInt(Analytics::kSystemInfoKey), 0x65927F10);
  }
  Launch second(store);
  EXPECT_EQ(second.prefs().getString(Analytics::kClientIdKey), clientId) << "the id is kept across launches";
  EXPECT_EQ(second.screens(), std::vector<std::string>{"mylevel-Launch"});
  EXPECT_EQ(second.hits().size(), 1u) << "the device is reported once per installation";
}

TEST_F(AnalyticsTest, WithoutNetworkTheStartHitWaitsAndTheDeviceReportIsPostponed) {
  {
    Launch offline(store, false);
    EXPECT_TRUE(offline.hits().empty());
    EXPECT_EQ(offline.app.sandboxes().analytics().queued(), 1u) << "the start hit waits for the network";
    EXPECT_FALSE(offline.prefs().hasKey(Analytics::kSystemInfoKey));
    EXPECT_EQ(offline.prefs().getString(Analytics::kClientIdKey).size(), 16u);
    // The queued hit goes out in the step after the network returns. It then carries qt, the
    // Measurement Protocol's queue time, which tells the collector how long the hit waited.
    offline.app.setNetworkOn(true);
    offline.app.engine().step();
    EXPECT_EQ(offline.screens(), std::vector<std::string>{"mylevel-Launch"});
    EXPECT_TRUE(offline.hits()[0]["params"].contains("qt"));
    EXPECT_TRUE(offline.events("SystemInfo_since_v001").empty()) << "the report waits for a later start";
  }
  // The offline launch stored no report key, so this one sends the twelve device events and stores
  // it.
  Launch online(store);
  EXPECT_EQ(online.events("SystemInfo_since_v001").size(), 12u);
  EXPECT_TRUE(online.prefs().hasKey(Analytics::kSystemInfoKey));
}

TEST_F(AnalyticsTest, OneScreenHitPerSwitchOfScene) {
  Launch l(store);
  // Six loads give four new hits: the repeated HorseSelection and Game add none, while
  // LoadingScene counts again because another scene came between.
  for (const char* scene : {"LoadingScene", "HorseSelection", "HorseSelection", "LoadingScene", "Game", "Game"})
    l.load(scene);
  EXPECT_EQ(l.screens(), (std::vector<std::string>{"mylevel-Launch", "mylevel-LoadingScene", "mylevel-HorseSelection",
                                                   "mylevel-LoadingScene", "mylevel-Game"}));
  EXPECT_EQ(Analytics::instance->sceneName, "Game");
  Analytics::changeScreen("Store page");
  EXPECT_EQ(l.screens().back(), "Store page") << "a screen named by a caller has no prefix";
}

TEST_F(AnalyticsTest, ALaterAnalyticsRemovesItselfAndLeavesTheTrackerAsItWas) {
  Launch l(store);
  const Analytics* first = Analytics::Instance();
  l.load("Later");
  // One more step, so that the removal of the second component is complete before it is looked up.
  l.app.engine().step();
  EXPECT_EQ(Analytics::Instance(), first);
  EXPECT_EQ(l.app.engine().findIncludingInactive("AnalyticsAgain"), nullptr);
  EXPECT_EQ(l.app.sandboxes().analytics().setup().appName, "Velmora");
  // The Later scene is still reported once, by the first component.
  EXPECT_EQ(l.screens(), (std::vector<std::string>{"mylevel-Launch", "mylevel-Later"}));
}

TEST_F(AnalyticsTest, OptingOutSilencesEverySenderAndLastsToTheNextLaunch) {
  {
    Launch l(store);
    Analytics::setPlayerPref_disableAnalyticsByUserOptOut(l.app, true);
    EXPECT_EQ(l.prefs().getInt(Analytics::disableAnalyticsByUserOptOutPrefKey), 1);
    // The launch sent its hits before the opt-out, so the test compares counts and does not expect
    // an empty trace.
    const size_t before = l.hits().size();
    // Tries three routes, a scene switch, the component's own sender and the app's service, since
    // the opt-out has to hold for all of them.
    l.load("Game");
    Analytics::gua->sendEventHit("gamexml", "s3error");
    l.app.services().analytics.sendEventHit("pagesn", "INGame");
    EXPECT_EQ(l.hits().size(), before);
  }
  {
    Launch optedOut(store);
    EXPECT_TRUE(optedOut.hits().empty()) << "no start hit, no device report";
    EXPECT_TRUE(optedOut.app.sandboxes().analytics().disabled());
    EXPECT_TRUE(optedOut.prefs().hasKey(Analytics::kClientIdKey));
    Analytics::setPlayerPref_disableAnalyticsByUserOptOut(optedOut.app, false);
    EXPECT_EQ(optedOut.prefs().getInt(Analytics::disableAnalyticsByUserOptOutPrefKey), 0);
    optedOut.load("Game");
    // Opting in works at once for the next screen, but the start hit suppressed earlier is not
    // made up.
    EXPECT_EQ(optedOut.screens(), std::vector<std::string>{"mylevel-Game"});
  }
  Launch back(store);
  EXPECT_EQ(back.screens(), std::vector<std::string>{"mylevel-Launch"});
}

TEST_F(AnalyticsTest, AStoredIdShorterThanEightCharactersIsReplaced) {
  struct Case {
    std::string stored;
    bool kept;
  };
  // The limit is the length alone: seven characters are replaced, eight are kept although a newly
  // made id has sixteen.
  for (const Case& c : {Case{"1234567", false}, Case{"12345678", true}, Case{"", false}}) {
    SCOPED_TRACE(c.stored);
    velmora::test::TempDir fresh;
    {
      velmora::AppConfig config;
      config.prefsPath = fresh / "p.sqlite";
      // This App only writes the id and is closed at the end of the block, before the launch under
      // test opens the same file.
      velmora::App seed(config);
      // The empty case writes no key at all, so it stands for an installation without an id.
      if (!c.stored.empty()) seed.prefs().setString(Analytics::kClientIdKey, c.stored);
    }
    Launch l(fresh / "p.sqlite");
    const std::string id = l.prefs().getString(Analytics::kClientIdKey);
    if (c.kept)
      EXPECT_EQ(id, c.stored);
    else
      EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(l.hits()[0]["params"]["cid"], id);
  }
}

}  // namespace
