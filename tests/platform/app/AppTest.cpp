#include "platform/app/App.h"
#include "platform/app/GameComponent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velmora {
namespace {

TEST(App, StoreWritesAndDeletesAreTraced) {
  App app;
  app.engine().trace().keepInMemory(true);
  app.prefs().setInt("totalcoins", 12);
  app.prefs().setString("char2data", "true");
  app.prefs().deleteKey("totalcoins");
  const auto prefs = app.engine().trace().eventsOf("pref");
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
  EXPECT_EQ(p.seen, &app);
}

TEST(App, EndsTheGameBeforeThePartsItRunsOn) {
  // A component on its way out still finds the store, the physics world and the
  // services of its App.
  struct Leaver : GameComponent {
    bool* reached;
    void onDestroy() override {
      app().prefs().setInt("left", 1);
      app().physics().gravity();
      app().services();
      *reached = true;
    }
  };
  bool reached = false;
  {
    App app;
    app.engine().createObject("leaver").addComponent<Leaver>().reached = &reached;
  }
  EXPECT_TRUE(reached);
}

TEST(App, AGameComponentOnABareEngineStopsTheProgram) {
  EXPECT_DEATH(
      {
        Engine bare;
        struct Lost : GameComponent {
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
  EXPECT_NE(app.services().device.reachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(app.web().offline());
}

TEST(App, ProgressSurvivesANewAppOnTheSameFileAndADamagedFileIsSetAside) {
  const test::TempDir dir;
  AppConfig config;
  config.prefsPath = dir / "prefs.sqlite";
  {
    App first(config);
    first.prefs().setInt("bestDist", 321);
  }
  {
    App second(config);
    EXPECT_EQ(second.prefs().getInt("bestDist"), 321);
    EXPECT_TRUE(second.prefsMessage().empty());
  }
  std::filesystem::remove(config.prefsPath);
  { std::ofstream(config.prefsPath) << "not a store"; }
  {
    App third(config);
    EXPECT_NE(third.prefsMessage().find("prefs.sqlite"), std::string::npos);
    EXPECT_EQ(third.prefs().getInt("bestDist"), 0);
  }
}

}  // namespace
}  // namespace velmora
