/*
 * Checks that an App joins the engine, preference store, web client, physics and service sandboxes
 * into one unit. Components find their App through app(), store changes appear in the engine's
 * trace, and one network switch governs both device and web. Other tests cover lifetime:
 * components are destroyed while the App's parts still work, and saved values carry over to the
 * next App on the same file. The last test feeds web answers in through the settings and reads
 * them back through ordinary requests.
 */
#include "platform/app/App.h"
#include "platform/app/GameComponent.h"
#include "platform/net/WebClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace velmora {
namespace {

TEST(App, StoreWritesAndDeletesAreTraced) {
  App app;
  // Must come before the writes, since the test reads their events back from memory.
  app.engine().trace().keepInMemory(true);
  app.prefs().setInt("totalcoins", 12);
  app.prefs().setString("char2data", "true");
  app.prefs().deleteKey("totalcoins");
  const auto prefs = app.engine().trace().eventsOf("pref");
  // One event per change in call order, the deletion included, which is why the indexes below are
  // fixed.
  ASSERT_EQ(prefs.size(), 3u);
  EXPECT_EQ(prefs[0]["key"], "totalcoins");
  EXPECT_EQ(prefs[0]["type"], "int");
  EXPECT_EQ(prefs[0]["value"], 12);
  EXPECT_EQ(prefs[1]["value"], "true");
  EXPECT_EQ(prefs[2]["deleted"], true);
}

TEST(App, ComponentsReachTheirApp) {
  App app;
  struct Probe : GameComponent {
    App* seen = nullptr;
    void awake() override { seen = &app(); }
  };
  auto& p = app.engine().createObject("probe").addComponent<Probe>();
  // No frame has run yet: awake is called while the component is being added, and app() already
  // works there.
  EXPECT_EQ(p.seen, &app);
}

TEST(App, EndsTheGameBeforeThePartsItRunsOn) {
  // A component on its way out still finds the store, the physics world and the
  // services of its App.
  struct Leaver : GameComponent {
    // Filled in right after addComponent and first used in onDestroy, so awake must not rely on
    // it.
    bool* reached;
    void onDestroy() override {
      app().prefs().setInt("left", 1);
      app().physics().gravity();
      app().services();
      *reached = true;
    }
  };
  // Lives outside the block because onDestroy writes to it while the App is being torn down.
  bool reached = false;
  {
    App app;
    app.engine().createObject("leaver").addComponent<Leaver>().reached = &reached;
  }
  EXPECT_TRUE(reached);
}

TEST(App, AGameComponentOnABareEngineStopsTheProgram) {
  // The statement runs in a child process, so its end does not take the test program with it. The
  // text is matched against what the child writes to its error output.
  EXPECT_DEATH(
      {
        Engine bare;
        struct Lost : GameComponent {
          // Runs during addComponent, so the program stops there without a single frame.
          void awake() override { app(); }
        };
        bare.createObject("lost").addComponent<Lost>();
      },
      "no App owns");
}

TEST(App, NetworkSwitchTurnsDeviceAndWebTogether) {
  App app;
  EXPECT_TRUE(app.networkOn());
  app.setNetworkOn(false);
  EXPECT_EQ(app.services().device.reachability(), NetworkReachability::NotReachable);
  EXPECT_TRUE(app.web().offline());
  app.setNetworkOn(true);
  // Only says that there is some connection; which kind is reported is left open.
  EXPECT_NE(app.services().device.reachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(app.web().offline());
}

TEST(App, ProgressSurvivesANewAppOnTheSameFileAndADamagedFileIsSetAside) {
  const test::TempDir dir;
  AppConfig config;
  config.prefsPath = dir / "prefs.sqlite";
  {
    // The block closes the first App before the second opens the same file.
    App first(config);
    first.prefs().setInt("bestDist", 321);
  }
  {
    App second(config);
    EXPECT_EQ(second.prefs().getInt("bestDist"), 321);
    // A healthy file leaves no message, so an empty text means the store was opened normally.
    EXPECT_TRUE(second.prefsMessage().empty());
  }
  // The temporary stream is closed at the end of its statement, so the bad content is on disk
  // before the third App opens it.
  std::filesystem::remove(config.prefsPath);
  { std::ofstream(config.prefsPath) << "not a store"; }
  {
    App third(config);
    EXPECT_NE(third.prefsMessage().find("prefs.sqlite"), std::string::npos);
    // The App still starts, with an empty store: 0 in place of the 321 saved earlier.
    EXPECT_EQ(third.prefs().getInt("bestDist"), 0);
  }
}

// The sandbox stands in for the outside servers the settings name, while the web client
// answers from its table only.
TEST(App, TheSettingsAnswerForTheSandboxedServers) {
  test::TempDir resources;
  std::filesystem::create_directories(resources / "promo");
  resources.write("promo/ad.png", "PNG BYTES");
  // Both Apps get the same table of answers and differ in sandboxOnly alone, so a different result
  // can only come from that switch.
  const auto start = [&](bool sandboxOnly) {
    AppConfig c;
    c.resourceDir = resources.path();
    c.settings.set("web.sandboxOnly", sandboxOnly ? "true" : "false");
    // The setting's name is a fixed prefix followed by the complete address, query included. The
    // value says where the body comes from: "text:" gives it literally, "file:" names a file below
    // the resource folder.
    c.settings.set("web.sandbox.answers.http://track.test/install.php?id=a.b", "text:ok");
    c.settings.set("web.sandbox.answers.https://promo.test/ad.png", "file:promo/ad.png");
    // Climbs out of the resource folder and names the same folder again, so the path exists and
    // yet must not be answered.
    c.settings.set("web.sandbox.answers.https://promo.test/up.png", "file:../" + resources.path().filename().string());
    c.settings.set("web.sandbox.answers.https://promo.test/none.png", "file:promo/none.png");
    c.settings.set("web.sandbox.answers.https://promo.test/what", "ok");
    return c;
  };
  App app(start(true));
  app.engine().trace().keepInMemory(true);
  std::vector<WebResponse> got;
  for (const char* url : {"http://track.test/install.php?id=a.b", "https://promo.test/ad.png",
                          "https://promo.test/up.png", "https://promo.test/none.png", "https://promo.test/what"})
    app.web().send(WebRequest::getText(url), [&](const WebResponse& r) { got.push_back(r); });
  // A single step delivers all five answers, the refused ones too, in the order they were sent.
  app.engine().step();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].body, "ok");
  EXPECT_EQ(got[1].body, "PNG BYTES");
  // Above the resource folder, missing, or neither form: not answered (and said so).
  for (int i : {2, 3, 4}) EXPECT_EQ(got[i].errorKind, WebError::NoAnswer) << got[i].url;

  App real(start(false));
  EXPECT_FALSE(real.web().sandboxOnly());
  real.web().setSandboxOnly(true);  // to see that nothing was put in the table
  // Stays empty if the callback never comes, which the ASSERT below tells apart from a response
  // that carries an error.
  std::optional<WebResponse> r;
  real.web().send(WebRequest::getText("http://track.test/install.php?id=a.b"), [&](const WebResponse& x) { r = x; });
  real.engine().step();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->errorKind, WebError::NoAnswer) << "a play that goes to the network meets the real servers";
}

}  // namespace
}  // namespace velmora
