/*
 * Follows the configuration object from fetching its document, through backup and parse, to the
 * menu scene, and checks the plugin calls, toasts, analytics events and reports made on the way.
 * Tests with LaunchServers send real requests over loopback and wait with stepUntil, because the
 * number of frames a reply takes is not fixed. The others serve replies inside the rig and step a
 * known number of frames. Parsed pages land in static lists of gameConfigs, so they are read from
 * the class and not from an object.
 */
#include "LaunchRig.h"

#include "platform/services/PlusOneButton.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace launchtest {
namespace {

using velmora::testing::LoopbackServer;
using velmora::testing::ReceivedRequest;
using velmora::testing::ServerReply;

// The maker's servers on loopback: each path answers as the map says, anything else 404.
struct LaunchServers {
  // Must stay declared before server: members are built in order and destroyed in reverse, so the
  // map exists for as long as the handler can read it. The handler holds this, so a copy of the
  // struct would still answer from the original's map.
  std::map<std::string, ServerReply> replies;
  LoopbackServer server{[this](const ReceivedRequest& r) {
    // Routes are matched without the query, so /gamedownload/installcount.php?gamesid=x finds the
    // plain path. Without a '?' find gives npos and substr keeps the whole target.
    const std::string path = r.target.substr(0, r.target.find('?'));
    auto it = replies.find(path);
    return it == replies.end() ? ServerReply{404, "no such page", {}} : it->second;
  }};

  explicit LaunchServers(std::map<std::string, ServerReply> routes) : replies(std::move(routes)) {}

  LaunchValues values() const {
    LaunchValues v;
    v.primary = server.url("/s3/allcommon.xml");
    v.backup = server.url("/backup/allcommon.xml");
    // Only the server's base address, as the reports append their own path starting with
    // /gamedownload.
    v.trackingServer = server.url("");
    return v;
  }
  std::vector<std::string> targets() const {
    std::vector<std::string> out;
    for (const auto& r : server.received()) out.push_back(r.target);
    return out;
  }
};

// Differs from kDocument in values the tests can see: a delay of 30 instead of 60 and an action on
// another page, which tells which of the two documents was parsed.
const std::string kBackupDocument =
    with(kDocument, R"(st="0_0_24" adtoaddelay="60")", R"(st="0_5_2" adtoaddelay="30")");

TEST(ConfigurationLaunch, ThePrimaryDocumentIsParsedAndTheMenuFollowsAfterTheMenuImageDelay) {
  LaunchServers s({{"/s3/allcommon.xml", {200, kDocument, {}}}, {"/gamedownload/installcount.php", {200, "ok", {}}}});
  LaunchRig rig(s.values(), true);
  // Without this resource copy the launch would show a toast about the missing allcommon XML, and
  // the check for no toasts below would fail.
  rig.engine().resources().registerText("allcommon", kDocument);
  rig.launch();
  // SetIDsToJar is called only once the parse has succeeded, so its first call marks the moment
  // from which the menu's delay is measured.
  ASSERT_TRUE(rig.stepUntil([&] { return rig.count("SetIDsToJar") == 1; }));
  const double parsedAt = rig.engine().time().time();
  EXPECT_EQ(gameConfigs::INGAMEfs, std::vector<std::string>{"Actionadmob"});
  EXPECT_EQ(gameConfigs::LEVELFAILfs, std::vector<std::string>{"Actionadmob"});
  EXPECT_EQ(rig.configs().AdmobTimer, 60);
  EXPECT_EQ(rig.pluginCalls("SetIDsToJar").front(), (std::vector<std::string>{"plugin-unit", "Velmora"}));
  EXPECT_TRUE(rig.configs().textAsset.has_value());
  EXPECT_TRUE(rig.engine().screen().neverSleep());
  EXPECT_TRUE(rig.toasts().empty()) << "the settings are all given";
  EXPECT_TRUE(rig.analyticsEvents().empty());

  // The menu comes 1 s (the menu image's delay) after the parse, not before.
  rig.engine().runFor(parsedAt + 0.95 - rig.engine().time().time());
  EXPECT_EQ(rig.scene(), "Launch");
  // 0.95 + 0.15 = 1.1 s after the parse, just past the one-second delay.
  rig.engine().runFor(0.15);
  EXPECT_EQ(rig.scene(), "HorseSelection");
  EXPECT_TRUE(gameConfigs::mee) << "the configuration outlives the first scene";
  EXPECT_TRUE(GameConfigs2015::mee);
  // The install was reported once, with the package id as the query value.
  const std::string install = "/gamedownload/installcount.php?gamesid=com.orvane.herdrush";
  ASSERT_TRUE(rig.stepUntil([&] {
    const auto t = s.targets();
    return std::find(t.begin(), t.end(), install) != t.end();
  }));
  EXPECT_TRUE(rig.logged("configuration: install reported: ok"));
}

TEST(ConfigurationLaunch, APrimaryErrorFetchesTheBackupWhoseDocumentIsInForce) {
  LaunchServers s({{"/s3/allcommon.xml", {503, "down", {}}}, {"/backup/allcommon.xml", {200, kBackupDocument, {}}}});
  LaunchRig rig(s.values(), true);
  rig.launch();
  // stepUntil tests its condition before the first step, so this wait relies on the static list
  // being empty when the launch begins.
  ASSERT_TRUE(rig.stepUntil([] { return !gameConfigs::INGAMEfs.empty(); }));
  EXPECT_EQ(rig.analyticsEvents(), std::vector<std::string>{"gamexml/s3error"});
  EXPECT_TRUE(rig.logged("configuration: the document could not be fetched: HTTP status 503"));
  EXPECT_TRUE(rig.logged("configuration: the backup document came"));
  EXPECT_EQ(rig.configs().AdmobTimer, 30);
  EXPECT_EQ(gameConfigs::OTHERSfs, std::vector<std::string>{"Actionchartboost"});
  // The primary's steps after the fetch still run.
  EXPECT_EQ(rig.count("SetIDsToJar"), 1u);
  ASSERT_TRUE(rig.stepUntil([&] { return rig.scene() == "HorseSelection"; }));
}

TEST(ConfigurationLaunch, WithBothFailingThereAreTwoEventsNoActionsAndTheMenuAfterTenSeconds) {
  // With no routes, both document addresses answer 404.
  LaunchServers s({});
  LaunchRig rig(s.values(), true);
  rig.launch();
  ASSERT_TRUE(rig.stepUntil([&] { return rig.analyticsEvents().size() == 2; }));
  EXPECT_EQ(rig.analyticsEvents(), (std::vector<std::string>{"gamexml/s3error", "gamexml/backupsiteerror"}));
  for (const auto* page : {&gameConfigs::MENUfs, &gameConfigs::INGAMEfs, &gameConfigs::LEVELFAILfs})
    EXPECT_TRUE(page->empty());
  rig.configs().runActions(gameConfigs::INGAME_page, 2);
  EXPECT_EQ(rig.count("SHOWADMOB"), 0u) << "without a document no page runs an ad action";

  // Runs to 9.9 s on the engine's clock, however many frames the two failed fetches took. The next
  // 0.2 s cross the 10-second fallback.
  rig.engine().runFor(9.9 - rig.engine().time().time());
  EXPECT_EQ(rig.scene(), "Launch");
  rig.engine().runFor(0.2);
  EXPECT_EQ(rig.scene(), "HorseSelection");
  EXPECT_TRUE(rig.logged("no document led on to the menu within 10 s"));
}

TEST(ConfigurationLaunch, AReplyThatIsNoXmlEndsTheLaunchSequenceWithoutTheBackup) {
  // All three bodies arrive with status 200, so the fetch itself succeeds and the backup, which is
  // for failed fetches, is not asked.
  for (const std::string& body :
       {std::string("<html><body>Service Unavailable"), std::string("plain words"), std::string("")}) {
    SCOPED_TRACE(body);
    LaunchServers s({{"/s3/allcommon.xml", {200, body, {}}}});
    LaunchRig rig(s.values(), true);
    rig.launch();
    ASSERT_TRUE(rig.stepUntil([&] { return rig.logged("configuration document: not an XML document"); }));
    // One second gives a wrongly started backup request or plugin call time to show. Together with
    // the 9.2 s below it passes the 10-second fallback.
    rig.engine().runFor(1);
    EXPECT_EQ(rig.count("SetIDsToJar"), 0u) << "the sequence stops with the parse";
    EXPECT_EQ(rig.configs().xmlDoc(), nullptr);
    EXPECT_TRUE(rig.analyticsEvents().empty());
    for (const auto& target : s.targets()) EXPECT_EQ(target.find("/backup/"), std::string::npos);
    rig.engine().runFor(9.2);
    EXPECT_EQ(rig.scene(), "HorseSelection") << "the fallback still leads on";
  }
}

TEST(ConfigurationLaunch, TheLaunchChecksItsSettingsWithToasts) {
  LaunchValues v;
  v.gameName = "yourgamename";
  v.testingBuild = true;
  v.xmlId = 0;
  v.adId = "admobid";
  LaunchRig rig(v);
  rig.launchWith(kDocument);
  rig.engine().step();
  // The whole list is compared, so the order of the checks counts too. The last toast comes from
  // the rig, which has no allcommon resource here.
  EXPECT_EQ(rig.toasts(), (std::vector<std::string>{"Check: Game name Not mentioned..",
                                                    "Check: Its Only For Testing, Not a Release Build, All Ads are ON",
                                                    "Check: Xml ID not Mentioned.", "Check: Admob ID not Mentioned.",
                                                    "Check: Not Found allcommon XML in Resource"}));
  // An xmlId of 0 is replaced by 1 after its toast, so the parse still has an element to read.
  EXPECT_EQ(rig.configs().gameXML_ID, 1);
  EXPECT_EQ(rig.configs().ExitPageURL, "http://promo.test/exit-landscape.html") << "g1 was read";
}

TEST(ConfigurationLaunch, TheInstallIsReportedOncePerInstallationOnAMobileBuildOnly) {
  struct Case {
    bool mobile;
    bool installedBefore;
    std::string server;
    size_t requests;
  };
  // Only the first case sends a report. The others each change one condition: already installed,
  // not a mobile build, no tracking server.
  for (const Case& c : {Case{true, false, "http://track.test", 1}, Case{true, true, "http://track.test", 0},
                        Case{false, false, "http://track.test", 0}, Case{true, false, "", 0}}) {
    SCOPED_TRACE(::testing::Message() << c.mobile << c.installedBefore << c.server);
    LaunchValues v;
    v.trackingServer = c.server;
    // The blank, '&' and '=' must arrive as %20, %26 and %3D; unencoded, x=1 would become a
    // parameter of its own.
    v.package = "com.orvane.herd rush&x=1";
    LaunchRig rig(v);
    gameConfigs::ForMobile = c.mobile;
    if (c.installedBefore) rig.prefs().setString("firsttimeinstall", "true");
    rig.launchWith(kDocument);
    rig.engine().step();
    const auto installs = rig.requested(c.server + "/gamedownload/installcount.php");
    EXPECT_EQ(c.server.empty() ? 0u : installs.size(), c.requests);
    if (c.requests) {
      EXPECT_EQ(installs[0], "http://track.test/gamedownload/installcount.php?gamesid=com.orvane.herd%20rush%26x%3D1");
    }
    // The mark is also written when no tracking server is set, as the last case shows; a build
    // that is not mobile leaves it unset.
    EXPECT_EQ(rig.prefs().getString("firsttimeinstall"), c.mobile || c.installedBefore ? "true" : "");
    if (c.server.empty() && c.mobile && !c.installedBefore) {
      EXPECT_TRUE(rig.logged("no tracking server is set; the install is not reported"));
    }
  }
}

TEST(ConfigurationLaunch, TheClickReportEncodesEveryValue) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  // Both arguments hold characters with a meaning in a query. Encoded, the first stays one
  // click_to value and does not add a second click_type.
  rig.configs().clickstorePHP("com.x&click_type=evil", "menu ad");
  rig.engine().step();
  EXPECT_EQ(rig.requested("http://track.test/gamedownload/click.php"),
            std::vector<std::string>{"http://track.test/gamedownload/click.php?click_from=com.orvane.herdrush&click_to="
                                     "com.x%26click_type%3Devil&click_type=menu%20ad"});
}

TEST(ConfigurationLaunch, TheResourceCopyIsParsedOnlyWhenAskedAndAddsThePagesAgain) {
  LaunchRig rig;
  // The copy differs from the served document in its last part, 1 instead of 24, so an entry in
  // MENUfs can only come from the copy.
  rig.engine().resources().registerText("allcommon", with(kDocument, "0_0_24", "0_0_1"));
  rig.launchWith(kDocument);
  rig.engine().step();
  EXPECT_TRUE(gameConfigs::MENUfs.empty());
  ASSERT_TRUE(rig.configs().callByName("forlocalXML"));
  EXPECT_EQ(gameConfigs::MENUfs, std::vector<std::string>{"Actionadmob"});
  EXPECT_EQ(gameConfigs::INGAMEfs, std::vector<std::string>{"Actionadmob"}) << "the first parse's stay";
  EXPECT_EQ(GameConfigs2015::RateLevels_ex, (std::vector<int>{3, 8, 3, 8})) << "a second parse appends";
}

TEST(ConfigurationLaunch, ADocumentCannotNameALocalFileButTheSettingsMay) {
  velmora::test::TempDir dir;
  // Written first only to learn its address. The final text, which needs the image's address,
  // replaces it before the launch, so the rig reads the version that asks for a menu ad.
  const std::string local = velmora::test::TempDir::fileUrl(dir.write("allcommon.xml", kDocument));
  const std::string image = velmora::test::TempDir::fileUrl(dir.write("menu.png", "not really"));
  LaunchValues v;
  v.primary = local;
  LaunchRig rig(v);
  std::string doc = with(kDocument, R"(need="false")", R"(need="true")");
  doc = with(doc, "0_0_24", "1_0_24");
  doc = with(doc, "http://promo.test/landscape.png", image);
  dir.write("allcommon.xml", doc);
  rig.launch();
  rig.engine().step();
  EXPECT_EQ(rig.count("SetIDsToJar"), 1u) << "the settings' own file address was read";
  rig.engine().step();
  EXPECT_TRUE(rig.logged("file address not allowed here: " + image));
  EXPECT_FALSE(rig.loader().menuImg);
}

TEST(ConfigurationLaunch, ALaterConfigurationGoesAndTheFirstStays) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  gameConfigs* first = gameConfigs::mee.get();
  rig.engine().scenes().registerScene(
      "Again", [](velmora::Engine& e) { e.createObject("gameConfigs2").addComponent<gameConfigs>(); });
  rig.engine().scenes().loadScene("Again");
  rig.engine().runFor(0.1);
  EXPECT_EQ(gameConfigs::mee.get(), first);
  // The search includes inactive objects, so the second configuration's object is really gone and
  // not just switched off. The single request below shows that it fetched nothing either.
  EXPECT_EQ(rig.engine().findIncludingInactive("gameConfigs2"), nullptr);
  EXPECT_EQ(rig.requested(rig.values().primary).size(), 1u);
}

TEST(ConfigurationLaunch, TheBackKeyTogglesTheMoreGamesFlagUnlessTheSubscribePopUpIsOpen) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  // The key is released in a frame of its own, so that the next call counts as a new press and not
  // as a key still held.
  auto back = [&] {
    rig.engine().input().script().keyDown(velmora::kBackKey);
    rig.engine().step();
    rig.engine().input().script().keyUp(velmora::kBackKey);
    rig.engine().step();
  };
  back();
  EXPECT_TRUE(gameConfigs::ismoreGamesShowing);
  back();
  EXPECT_FALSE(gameConfigs::ismoreGamesShowing);
  gameConfigs::IsSubscribePopupOpened = true;
  back();
  EXPECT_FALSE(gameConfigs::ismoreGamesShowing);
}

TEST(ConfigurationLaunch, EverySceneButTheOldMenuHidesThePlusOneButtons) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  auto& kept = rig.engine().createObject("PlusOne");
  // Keeps the object through both scene loads; otherwise the first load would destroy it and leave
  // plusOne dangling.
  rig.engine().dontDestroyOnLoad(kept);
  auto& plusOne = kept.addComponent<velmora::PlusOneButton>();
  plusOne.createButtons();
  plusOne.show();
  rig.engine().scenes().loadScene("Menu");
  rig.engine().step();
  EXPECT_TRUE(plusOne.visible());
  // Comes after the check in Menu, because once the buttons are hidden that check could no longer
  // tell whether Menu leaves them alone.
  rig.engine().scenes().loadScene("Game");
  rig.engine().step();
  EXPECT_FALSE(plusOne.visible());
}

}  // namespace
}  // namespace launchtest
