#include "platform/app/App.h"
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
  app.trace().keepInMemory(true);
  app.prefs().setInt("totalcoins", 12);
  app.prefs().setString("char2data", "true");
  app.prefs().deleteKey("totalcoins");
  const auto prefs = app.trace().eventsOf("pref");
  ASSERT_EQ(prefs.size(), 3u);
  EXPECT_EQ(prefs[0]["key"], "totalcoins");
  EXPECT_EQ(prefs[0]["type"], "int");
  EXPECT_EQ(prefs[0]["value"], 12);
  EXPECT_EQ(prefs[1]["value"], "true");
  EXPECT_EQ(prefs[2]["deleted"], true);
}

TEST(App, ComponentsReachTheirApp) {
  App app;
  struct Probe : Component {
    App* seen = nullptr;
    void awake() override { seen = &app(); }
  };
  auto& p = app.createObject("probe").addComponent<Probe>();
  EXPECT_EQ(p.seen, &app);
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
