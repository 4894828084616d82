#include "content/LaunchContent.h"
#include "core/EventManager.h"
#include "core/SceneFlow.h"

#include "menus/Loading.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "social/GSConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Controller = GoogleAdMobController_Single;
using Entries = std::vector<std::pair<std::string, std::string>>;

struct Launch {
  velmora::App app;

  explicit Launch(Entries settings = {}) : app(config(std::move(settings))) {
    app.engine().trace().keepInMemory(true);
    registerLaunchContent(app);
    app.engine().scenes().loadScene(SceneNames::Launch);
    app.engine().step();
  }
  static velmora::AppConfig config(Entries settings) {
    velmora::AppConfig c;
    for (auto& [k, v] : settings) c.settings.set(k, v);
    return c;
  }
  bool loggedError(const std::string& text) {
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["level"] == "error" && e["text"] == text) return true;
    return false;
  }
};

TEST(LaunchContent, TheControllerTakesItsUnitsAndAnchorsFromTheSettings) {
  Launch l(Entries{{"ads.interstitialUnit", "u-int"},
                   {"ads.rewardedUnit", "u-rew"},
                   {"ads.rewardedInterstitialUnit", "u-rint"},
                   {"ads.rectBannerUnit", "u-rect"},
                   {"ads.rightBannerUnit", "u-right"},
                   {"ads.rightBannerPosition", "bottomRight"},
                   {"ads.leftBannerUnit", "u-left"},
                   {"ads.leftBannerPosition", "top"},
                   {"ads.appOpenUnit", "u-open"}});
  ASSERT_TRUE(Controller::instance);
  const Controller& ads = *Controller::instance;
  EXPECT_EQ(
      (std::vector<std::string>{ads.interstitialAd_ID, ads._rewarded_VideoAd_ID, ads._rewarded_interstitialAd_ID,
                                ads.rectBannerAd_ID, ads.Right_bannerAd_ID, ads.Left_bannerAd_ID, ads.appOpenAd_ID}),
      (std::vector<std::string>{"u-int", "u-rew", "u-rint", "u-rect", "u-right", "u-left", "u-open"}));
  EXPECT_EQ(ads.Right_BannerPosition, velmora::AdPosition::BottomRight);
  EXPECT_EQ(ads.Left_BannerPosition, velmora::AdPosition::Top);
}

TEST(LaunchContent, AnUnknownAnchorKeepsTheControllersOwn) {
  Launch l(Entries{{"ads.rightBannerPosition", "upstairs"}});
  EXPECT_EQ(Controller::instance->Right_BannerPosition, velmora::AdPosition::TopRight);
  EXPECT_EQ(Controller::instance->Left_BannerPosition, velmora::AdPosition::TopLeft);
  EXPECT_TRUE(l.loggedError("setting ads.rightBannerPosition = 'upstairs' is no banner position; keeping 'topRight'"));
}

TEST(LaunchContent, TheGameServicesIdentifiersAreConfigured) {
  Launch l(Entries{{"games.leaderboardId", "lb"}, {"games.achievement3", "a3"}});
  EXPECT_EQ(GSConfig::LeaderBoardID, "lb");
  EXPECT_EQ(GSConfig::ACH_3, "a3");
  EXPECT_TRUE(GSConfig::obj);
}

TEST(LaunchContent, LaunchLeadsToTheMenuAndTheControllerStays) {
  struct Case {
    Entries settings;
    std::string menu;
  };
  const std::string menu(SceneNames::Menu);
  for (const Case& c : {Case{{}, std::string(SceneNames::HorseSelection)}, Case{{{"game.menuScene", menu}}, menu}}) {
    SCOPED_TRACE(c.menu);
    Launch l(c.settings);
    EXPECT_EQ(Loading::levelName, c.menu);
    l.app.engine().scenes().registerScene(c.menu, [](velmora::Engine&) {});
    l.app.engine().runFor(1.5);
    EXPECT_EQ(l.app.engine().scenes().activeSceneName(), c.menu);
    ASSERT_TRUE(Controller::instance);
    EXPECT_EQ(Controller::instance->sceneObject().name(), "GoogleAdMobController");
    EXPECT_TRUE(EventManager::instance) << "the event dispatcher outlives the first scene";
    EXPECT_EQ(l.app.engine().find("Loading"), nullptr);
  }
}

}  // namespace
