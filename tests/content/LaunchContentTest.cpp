/*
 * Drives the launch scene inside a real App and checks what its components take from the settings,
 * what they log for values they cannot use, and when the scene hands over to the menu. Most tests
 * build a Launch, which merges the settings, registers the content, loads the scene and steps two
 * frames; after that the components are read through their static pointers. The launch content
 * does not bring the menu scene along, so a test that waits for the hand-over registers
 * HorseSelection itself, empty or real. Delays are counted in engine time, which moves only when a
 * test steps or runs the engine.
 */
#include "content/LaunchContent.h"
#include "core/BGSoundManager.h"
#include "core/EventManager.h"
#include "core/SceneFlow.h"

#include "content/GameContent.h"
#include "content/MenuContent.h"
#include "menus/HorseSelectionTween.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/ImageLoader.h"
#include "remoteconfig/WebViewExit.h"
#include "remoteconfig/gameConfigs.h"
#include "social/Analytics.h"
#include "social/FBMainMenu.h"
#include "social/GSConfig.h"
#include "social/PushNotificator.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Controller = GoogleAdMobController_Single;
using Entries = std::vector<std::pair<std::string, std::string>>;

// getenv returns null for an unset variable, and a path cannot be built from a null pointer. The
// fallback keeps that from happening during static initialisation, before any test has started.
const std::filesystem::path kResources = std::getenv("VELMORA_RESOURCES") ? std::getenv("VELMORA_RESOURCES") : "";

// Owns the App of one test and leaves it two frames into the launch scene. The components belong
// to that App's engine, so pointers and references taken from them are good only while the Launch
// lives.
struct Launch {
  velmora::App app;

  // With `shipped`, the settings and resources that ship with the game, under `settings`.
  explicit Launch(Entries settings = {}, bool shipped = false) : app(config(std::move(settings), shipped)) {
    // Switched on before the scene is loaded, so that log and analytics events of the very first
    // frames are kept for logged(), loggedError() and the tests that read the trace themselves.
    app.engine().trace().keepInMemory(true);
    // The scene must be registered before loadScene can find it by name.
    registerLaunchContent(app);
    app.engine().scenes().loadScene(SceneNames::Launch);
    // The scene loads at the end of the first frame; its components start in the next.
    app.engine().step();
    app.engine().step();
  }
  // Static because it runs in the constructor's initialiser list, before app exists.
  static velmora::AppConfig config(Entries settings, bool shipped) {
    velmora::AppConfig c;
    if (shipped) {
      std::string error;
      // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in
      // a function that returns one. A failed merge is therefore reported and the launch still
      // goes on.
      EXPECT_TRUE(c.settings.mergeFile(kResources / "settings.json", &error)) << error;
      c.resourceDir = kResources;
    }
    // The test's own entries come after the shipped file so that they win. A shipped launch given
    // its own remoteconfig.primaryUrl, for example, reads that address and keeps all other shipped
    // settings.
    for (auto& [k, v] : settings) c.settings.set(k, v);
    return c;
  }
  std::string scene() { return app.engine().scenes().activeSceneName(); }
  // Finds the fragment anywhere in an event's text and ignores the level, so it suits messages
  // whose full wording does not matter.
  bool logged(const std::string& fragment) {
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
  // Stricter than logged(): the level must be error and the whole text must match, so a changed
  // word in the message fails the test.
  bool loggedError(const std::string& text) {
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["level"] == "error" && e["text"] == text) return true;
    return false;
  }
};

TEST(LaunchContent, TheControllerTakesItsUnitsAndAnchorsFromTheSettings) {
  // Both banner positions differ from the controller's own topRight and topLeft, so a setting that
  // was not applied would show.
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
  // Both lists run in the same order, so two units put in each other's field fail at their
  // positions.
  EXPECT_EQ(
      (std::vector<std::string>{ads.interstitialAd_ID, ads._rewarded_VideoAd_ID, ads._rewarded_interstitialAd_ID,
                                ads.rectBannerAd_ID, ads.Right_bannerAd_ID, ads.Left_bannerAd_ID, ads.appOpenAd_ID}),
      (std::vector<std::string>{"u-int", "u-rew", "u-rint", "u-rect", "u-right", "u-left", "u-open"}));
  EXPECT_EQ(ads.Right_BannerPosition, velmora::AdPosition::BottomRight);
  EXPECT_EQ(ads.Left_BannerPosition, velmora::AdPosition::Top);
}

TEST(LaunchContent, AnUnknownAnchorKeepsTheControllersOwn) {
  // Only the right banner gets a value, an unusable one. The left banner has no setting at all, so
  // the test covers both ways of ending up with the controller's own anchor.
  Launch l(Entries{{"ads.rightBannerPosition", "upstairs"}});
  EXPECT_EQ(Controller::instance->Right_BannerPosition, velmora::AdPosition::TopRight);
  EXPECT_EQ(Controller::instance->Left_BannerPosition, velmora::AdPosition::TopLeft);
  EXPECT_TRUE(l.loggedError("setting ads.rightBannerPosition = 'upstairs' is no banner position; keeping 'topRight'"));
}

TEST(LaunchContent, TheGameServicesIdentifiersAreConfigured) {
  Launch l(Entries{{"games.leaderboardId", "lb"}, {"games.achievement3", "a3"}});
  // The identifiers are static members and are read through the class; obj shows that the
  // component itself was created too.
  EXPECT_EQ(GSConfig::LeaderBoardID, "lb");
  EXPECT_EQ(GSConfig::ACH_3, "a3");
  EXPECT_TRUE(GSConfig::obj);
}

TEST(LaunchContent, TheShippedLaunchReadsTheBundledDocumentAndLeadsOnAfterTheMenuImagesDelay) {
  Launch l({}, true);
  // An empty scene is enough as the target of the hand-over. It has to be registered before the
  // delay runs out.
  l.app.engine().scenes().registerScene(std::string(SceneNames::HorseSelection), [](velmora::Engine&) {});
  // The third frame, after the two run by the constructor. The document has been read and parsed
  // by the end of it.
  l.app.engine().step();
  ASSERT_TRUE(gameConfigs::mee);
  // xmlPaths3 is filled from remoteconfig.primaryUrl. The shipped value names a file among the
  // resources, so this launch gets its document without asking a server.
  EXPECT_EQ(gameConfigs::mee->xmlPaths3, "file:allcommon.xml");
  ASSERT_NE(gameConfigs::mee->xmlDoc(), nullptr) << "the bundled copy was read";
  // The start of the delay measured below. Taking it from the engine's clock keeps the checks
  // independent of how many frames ran before.
  const double parsedAt = l.app.engine().time().time();
  EXPECT_TRUE(gameConfigs::mee->textAsset.has_value());
  EXPECT_EQ(gameConfigs::INGAMEfs, std::vector<std::string>{"Actionadmob"});
  EXPECT_EQ(gameConfigs::LEVELFAILfs, std::vector<std::string>{"Actionadmob"});
  EXPECT_EQ(gameConfigs::mee->AdmobTimer, 60);
  EXPECT_TRUE(l.app.sandboxes().mainActivity().toasts().empty()) << "the shipped settings leave nothing to check";
  // Checks only that the launch created these entries, not which values they hold.
  for (const char* entry : {"firsttimeinstall", "newuser", "noadsdata", "CoinsEarned", "Keys", "missionsUnlocked",
                            "fbloginandinvite", "gameOpenCount", "rated", "ratedWithCoins", "Distanceata"})
    EXPECT_TRUE(l.app.prefs().hasKey(entry)) << entry;

  // Runs up to 0.95 s after parsedAt, whatever time has passed since. A step added above would
  // shorten this wait and leave the checked moment where it is.
  l.app.engine().runFor(parsedAt + 0.95 - l.app.engine().time().time());
  EXPECT_EQ(l.scene(), SceneNames::Launch);
  // Now 0.95 + 0.15 = 1.10 s after parsedAt, so the change of scene must fall between the two
  // checks.
  l.app.engine().runFor(0.15);
  EXPECT_EQ(l.scene(), SceneNames::HorseSelection);
  // The sandbox answered the maker's servers: the install report and the promotion images.
  EXPECT_FALSE(l.logged("failed"));
  EXPECT_EQ(GameConfigs2015::MoreGameImages.size(), 2u);
  EXPECT_TRUE(GameConfigs2015::FreeDownloaadGamePic);
  // What lives from the first scene on.
  EXPECT_TRUE(gameConfigs::mee);
  EXPECT_TRUE(GameConfigs2015::mee);
  EXPECT_TRUE(Analytics::instance);
  ASSERT_TRUE(Controller::instance);
  EXPECT_EQ(Controller::instance->sceneObject().name(), "GoogleAdMobController");
  EXPECT_TRUE(EventManager::instance) << "the event dispatcher outlives the first scene";
  EXPECT_TRUE(BGSoundManager::instance);
  EXPECT_TRUE(InAppPurchaseManager::instance);
  EXPECT_FALSE(ImageLoader::mee) << "the menu image belongs to the first scene";
  // The screen views are gathered in the order they were sent. Comparing the whole list also
  // catches a scene that is reported twice.
  std::vector<std::string> screens;
  for (const auto& hit : l.app.engine().trace().eventsOf("analytics"))
    if (hit["hit"] == "appview") screens.push_back(hit["params"]["cd"]);
  EXPECT_EQ(screens, (std::vector<std::string>{"mylevel-Launch", "mylevel-HorseSelection"}));
}

TEST(LaunchContent, TheShippedMenuAdIsAnsweredByTheSandboxAndLeadsOnWhenClosed) {
  // Declared before the Launch and so destroyed after it: the file must still be there when the
  // launch reads it.
  velmora::test::TempDir dir;
  std::ifstream in(kResources / "allcommon.xml");
  // The extra parentheses around the first iterator stop the line from being parsed as a function
  // declaration.
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two edits turn the bundled document into one that carries a menu ad. Each replaces the first
  // match only and leaves the rest of the document as it ships.
  for (auto [from, to] : {std::pair<std::string, std::string>{R"(need="false")", R"(need="true")"},
                          std::pair<std::string, std::string>{R"(st="0_0_24")", R"(st="1_0_24")"}}) {
    // If the bundled document no longer contains this text, the test stops here. Without the
    // check, replace would be given npos as its position and throw.
    ASSERT_NE(doc.find(from), std::string::npos) << from;
    doc.replace(doc.find(from), from.size(), to);
  }
  Launch l({{"remoteconfig.primaryUrl", velmora::test::TempDir::fileUrl(dir.write("menuad.xml", doc))}}, true);
  l.app.engine().scenes().registerScene(std::string(SceneNames::HorseSelection), [](velmora::Engine&) {});
  // Without an ad the shipped launch has moved on about 1.1 s after the document is parsed. Still
  // being in Launch after 3 s shows that the ad holds the menu back.
  l.app.engine().runFor(3);
  ASSERT_TRUE(ImageLoader::mee);
  ASSERT_TRUE(ImageLoader::mee->menuImg);
  EXPECT_EQ(l.scene(), SceneNames::Launch) << "the menu waits for the ad";
  // Closing the ad releases the menu, which then has to follow within 0.1 s.
  ImageLoader::mee->menuClickFun();
  l.app.engine().runFor(0.1);
  EXPECT_EQ(l.scene(), SceneNames::HorseSelection);
}

TEST(LaunchContent, TheLaunchComponentsTakeTheirSettings) {
  // Settings arrive as text and land in fields of several types: "3" becomes a number, "false" a
  // bool, "portrait" and "left" become flags on the image loader.
  Launch l({{"remoteconfig.primaryUrl", "http://config.test/a.xml"},
            {"remoteconfig.backupUrl", "http://backup.test/a.xml"},
            {"remoteconfig.gameXmlId", "3"},
            {"remoteconfig.adId", "plugin-unit"},
            {"remoteconfig.gameName", "Velmora"},
            {"remoteconfig.testingBuild", "false"},
            {"remoteconfig.ratingTimeInSec", "240"},
            {"remoteconfig.supportEmail", "help@velmora.test"},
            {"remoteconfig.trackingServer", "http://track.test"},
            {"remoteconfig.emailServer", "http://mail.test"},
            {"remoteconfig.packageId", "com.velmora.game"},
            {"remoteconfig.orientation", "portrait"},
            {"remoteconfig.closeButtonSide", "left"},
            {"remoteconfig.menuLoadTime", "0"},
            {"game.menuScene", "Menu"},
            {"promotions.codes.coins", "MANYCOINS"},
            {"promotions.codes.levelCode", "LEVELS:"},
            {"analytics.propertyId", "UA-77-2"},
            {"analytics.useHttps", "true"}});
  const gameConfigs& c = *gameConfigs::mee;
  EXPECT_EQ(
      (std::vector<std::string>{c.xmlPaths3, c.backupLink, c.adMobID, c.gameName, c.supportEmail, c.trackingServer}),
      (std::vector<std::string>{"http://config.test/a.xml", "http://backup.test/a.xml", "plugin-unit", "Velmora",
                                "help@velmora.test", "http://track.test"}));
  EXPECT_EQ(c.gameXML_ID, 3);
  EXPECT_FALSE(c.testingBuild);
  EXPECT_EQ(c.ratingTimeInSec, 240);
  const ImageLoader& loader = *ImageLoader::mee;
  EXPECT_EQ(loader.menuLevelName, "Menu");
  // Zero counts as a load time of its own and is not taken for a missing value.
  EXPECT_EQ(loader.menuLevelLoadTime, 0);
  EXPECT_EQ(loader.gamePackageName, "com.velmora.game");
  EXPECT_TRUE(loader.isPortraitGame);
  EXPECT_TRUE(loader.closeButtonIsLeftSide);
  EXPECT_TRUE(loader.closeBtn.background);
  EXPECT_EQ(GameConfigs2015::mee->emailServer, "http://mail.test");
  EXPECT_EQ(GameConfigs2015::mee->promoCodes.coins, "MANYCOINS");
  // "LEVELS:" is exactly 7 characters long, the only length accepted for this prefix.
  EXPECT_EQ(GameConfigs2015::mee->promoCodes.levelCode, "LEVELS:");
  EXPECT_EQ(Analytics::instance->trackingID, "UA-77-2");
  EXPECT_TRUE(Analytics::instance->useHTTPS);
}

TEST(LaunchContent, SettingsThatCannotBeUsedAreSaidSo) {
  // "TOOLONGPREFIX" has 13 characters where 7 are required, and "sideways" is neither of the two
  // orientations.
  Launch l({{"remoteconfig.orientation", "sideways"}, {"promotions.codes.levelCode", "TOOLONGPREFIX"}});
  EXPECT_FALSE(ImageLoader::mee->isPortraitGame);
  EXPECT_TRUE(l.logged("setting remoteconfig.orientation = 'sideways' is neither portrait nor landscape"));
  EXPECT_TRUE(l.logged("setting promotions.codes.levelCode must be 7 characters long; level codes are off"));
  // A prefix of the wrong length is dropped as a whole, not cut down to 7 characters.
  EXPECT_EQ(GameConfigs2015::mee->promoCodes.levelCode, "");
}

TEST(LaunchContent, WithoutADocumentTheMenuFollowsAfterTenSeconds) {
  // Both addresses are replaced, since a document from either of them would end the wait early.
  // Everything else stays as shipped.
  Launch l(
      {{"remoteconfig.primaryUrl", "http://config.test/a.xml"}, {"remoteconfig.backupUrl", "http://backup.test/a.xml"}},
      true);
  l.app.engine().scenes().registerScene(std::string(SceneNames::HorseSelection), [](velmora::Engine&) {});
  // The checks at 9.9 s and 10.1 s bracket the ten seconds.
  l.app.engine().runFor(9.9);
  EXPECT_EQ(l.scene(), SceneNames::Launch);
  l.app.engine().runFor(0.2);
  EXPECT_EQ(l.scene(), SceneNames::HorseSelection);
  std::vector<std::string> events;
  for (const auto& hit : l.app.engine().trace().eventsOf("analytics"))
    if (hit["hit"] == "event" && hit["params"]["ec"] == "gamexml") events.push_back(hit["params"]["ea"]);
  // The order matters: the failure of the primary address is reported first, then that of the
  // backup, and each just once.
  EXPECT_EQ(events, (std::vector<std::string>{"s3error", "backupsiteerror"}));
}

TEST(LaunchContent, TheShippedMenuOffersTheExitPageOnTheBackKey) {
  Launch l({}, true);
  // Registers the real menu, so the back key is pressed in the scene the player would be in.
  registerMenuContent(l.app);
  l.app.engine().runFor(0.2);
  // Moves on to the menu at once; the 0.4 s run here would not outlast the usual delay.
  ImageLoader::mee->menuClickFun();
  l.app.engine().runFor(0.2);
  ASSERT_EQ(l.scene(), SceneNames::HorseSelection);
  ASSERT_NE(l.app.engine().find("WebViewExit"), nullptr);
  // The scripted key is seen by the components in the next frame, hence the step before the
  // checks.
  l.app.engine().input().script().keyDown(velmora::kBackKey);
  l.app.engine().step();
  EXPECT_TRUE(l.app.sandboxes().webView().webViewShown());
  EXPECT_EQ(l.app.sandboxes().webView().address(), "https://promo.orvane.test/exit/landscape.html");
  EXPECT_EQ(l.app.sandboxes().webView().packageId(), "com.orvane.herdrush");
}

TEST(LaunchContent, PushRegistersWithTheGamesProjectFromTheSettings) {
  Launch l(Entries{{"push.appId", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"push.senderNumber", "123456789012"}});
  // Registration is expected by the third frame, two of which ran in the constructor.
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
  // The setting 0 is refused, so the field still holds its own 3 seconds, and the error names both
  // values.
  EXPECT_EQ(social.connectivityTimeout, 3.0f);
  EXPECT_TRUE(l.loggedError("setting social.connectivityTimeout = 0 is not seconds from 0 to 30; keeping 3"));
  // The tester code stands among the promotion codes in the settings but is kept by the push
  // component.
  EXPECT_EQ(PushNotificator::instance->testerCode, "QA-CODE");
  // The answer to the connectivity check is given three frames to arrive.
  l.app.engine().runFrames(3);
  EXPECT_TRUE(FBMainMenu::IsInternetON) << "the sandbox phone answers the check page";
}

// The player opens a coins notification while the menu is up: the menu's coin label
// shows the coins, once, however often the phone hands the notification over.
TEST(LaunchContent, ANotificationsCoinsReachTheMenusBalanceOnce) {
  // A plain App instead of a Launch, because the whole game's content is needed and no settings
  // are.
  velmora::App app;
  registerGameContent(app);
  app.engine().scenes().loadScene("Launch");
  // Without settings there is no configuration document: the menu comes after ten seconds.
  app.engine().runFor(10.5);
  ASSERT_EQ(app.engine().scenes().activeSceneName(), "HorseSelection");
  ASSERT_TRUE(HorseSelectionTween::Inst && HorseSelectionTween::Inst->CoinsText_HS);
  // A reference to the live label, so each text() below reads what is shown at that moment.
  const velmora::GuiText& label = *HorseSelectionTween::Inst->CoinsText_HS;
  EXPECT_EQ(label.text(), "0");
  app.sandboxes().push().open("Free coins", R"({"coins": 500})", false);
  app.engine().runFrames(2);
  EXPECT_EQ(label.text(), "500");
  // Hands over the same notification again. Paying it twice would bring the label to 1000.
  app.sandboxes().push().deliverAgain();
  app.engine().runFrames(2);
  EXPECT_EQ(label.text(), "500");
  // The stored balance is checked as well, so a label that merely was not refreshed cannot hide a
  // second payment.
  EXPECT_EQ(app.prefs().getInt("CoinsAvalaibleInGame"), 500);
}

}  // namespace
