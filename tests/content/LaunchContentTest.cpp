#include "content/LaunchContent.h"
#include "core/EventManager.h"
#include "core/SceneFlow.h"

#include "content/GameContent.h"
#include "menus/HorseSelectionTween.h"
#include "menus/Loading.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "social/FBMainMenu.h"
#include "social/GSConfig.h"
#include "social/PushNotificator.h"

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

TEST(LaunchContent, PushRegistersWithTheGamesProjectFromTheSettings) {
  Launch l(Entries{{"push.appId", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"push.senderNumber", "123456789012"}});
  l.app.engine().step();
  ASSERT_TRUE(PushNotificator::instance);
  EXPECT_EQ(PushNotificator::instance->appId, "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(PushNotificator::instance->senderNumber, "123456789012");
  EXPECT_TRUE(l.app.sandboxes().push().registered());
  EXPECT_FALSE(l.app.sandboxes().push().inAppAlertsEnabled());
}

TEST(LaunchContent, TheSocialComponentTakesItsLinksFromTheSettingsAndChecksTheNetwork) {
  Launch l(Entries{{"social.shareUrl", "https://share.test/ride"},
                   {"social.shareIconUrl", "https://share.test/icon.png"},
                   {"social.facebookPageId", "42"},
                   {"social.connectivityCheckPage", "https://check.test/"},
                   {"social.connectivityTimeout", "0"},
                   {"promotions.codes.tester", "QA-CODE"}});
  ASSERT_TRUE(FBMainMenu::instance);
  const FBMainMenu& social = *FBMainMenu::instance;
  EXPECT_EQ(social.GAME_URL, "https://share.test/ride");
  EXPECT_EQ(social.GAME_ICON_URL, "https://share.test/icon.png");
  EXPECT_EQ(social.facebookPageId, "42");
  EXPECT_EQ(social.connectivityTimeout, 3.0f);
  EXPECT_TRUE(l.loggedError("setting social.connectivityTimeout = 0 is not seconds from 0 to 30; keeping 3"));
  EXPECT_EQ(PushNotificator::instance->testerCode, "QA-CODE");
  l.app.engine().runFrames(3);
  EXPECT_TRUE(FBMainMenu::IsInternetON) << "the sandbox phone answers the check page";
}

// The player opens a coins notification while the menu is up: the menu's coin label
// shows the coins, once, however often the phone hands the notification over.
TEST(LaunchContent, ANotificationsCoinsReachTheMenusBalanceOnce) {
  velmora::App app;
  registerGameContent(app);
  app.engine().scenes().loadScene("Launch");
  app.engine().runFor(3);
  ASSERT_EQ(app.engine().scenes().activeSceneName(), "HorseSelection");
  ASSERT_TRUE(HorseSelectionTween::Inst && HorseSelectionTween::Inst->CoinsText_HS);
  const velmora::GuiText& label = *HorseSelectionTween::Inst->CoinsText_HS;
  EXPECT_EQ(label.text(), "0");
  app.sandboxes().push().open("Free coins", R"({"coins": 500})", false);
  app.engine().runFrames(2);
  EXPECT_EQ(label.text(), "500");
  app.sandboxes().push().deliverAgain();
  app.engine().runFrames(2);
  EXPECT_EQ(label.text(), "500");
  EXPECT_EQ(app.prefs().getInt("CoinsAvalaibleInGame"), 500);
}

}  // namespace
