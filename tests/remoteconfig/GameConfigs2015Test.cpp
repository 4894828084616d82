/*
 * Launches the game in a LaunchRig and checks the promotion side of GameConfigs2015: start
 * entries, sign-in, lists read from the document, the new-game offer and its reward, and the
 * answers of the Android plug-in. A test first sets what the launch will read, such as served
 * images, installed games and settings, then launches, calls a method or sends an answer, and
 * steps the engine so that it takes effect. Results show up in preferences, toasts, opened links
 * and requests. Much of the state is in static members, so it does not belong to one rig.
 */
#include "LaunchRig.h"

#include "core/GameEnums.h"
#include "core/GlobalVariables.h"
#include "platform/net/ImageCodec.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace launchtest {
namespace {

using velmora::testing::LoopbackServer;
using velmora::testing::ReceivedRequest;
using velmora::testing::ServerReply;

// A picture of 2 x 2 pixels with four bytes each, hence the 16. Its content does not matter, only
// that it can be decoded.
std::string png() {
  velmora::Texture t;
  t.width = t.height = 2;
  t.rgba.assign(16, 9);
  const auto bytes = velmora::encodePng(t);
  return std::string(bytes.begin(), bytes.end());
}

// The answers of the Android plug-in reach the configuration's object by name.
void answer(LaunchRig& rig, const std::string& method, const std::string& text) {
  rig.app().sandboxes().android().answer("gameConfigs", method, text);
  // The step gives the engine a frame to act on the answer before the caller looks at the results.
  rig.engine().step();
}

TEST(Promotions, ALaunchCreatesTheStartEntriesAndCountsTheLaunches) {
  velmora::test::TempDir dir;
  velmora::AppConfig config;
  config.prefsPath = dir / "prefs.sqlite";
  {
    // Both rigs use the same preferences file. The inner block ends the first one before the
    // second opens the file, as closing and restarting the game would.
    LaunchRig first({}, false, config);
    first.launch();
    auto& prefs = first.prefs();
    EXPECT_EQ(prefs.getString("newuser"), "false");
    EXPECT_TRUE(GameConfigs2015::isNewUser);
    EXPECT_EQ(prefs.getString(GameEnums::NoAdsDone), "false");
    // The default of -1 tells a stored 0 from an entry that was not created.
    EXPECT_EQ(prefs.getInt(GameEnums::Distance, -1), 0);
    EXPECT_EQ(prefs.getInt(GameEnums::Coins), 10);
    EXPECT_EQ(prefs.getInt(GameEnums::Keys), 3);
    EXPECT_EQ(prefs.getInt(GameEnums::missionsUnlocked), 1);
    EXPECT_EQ(prefs.getInt("gameOpenCount"), 1);
    EXPECT_EQ(prefs.getInt("fbloginandinvite"), 1);
    // A value other than the starting 10, so the second launch would show it if it wrote the start
    // entries again.
    prefs.setInt(GameEnums::Coins, 500);
  }
  LaunchRig second({}, false, config);
  second.launch();
  EXPECT_FALSE(GameConfigs2015::isNewUser);
  EXPECT_EQ(second.prefs().getInt(GameEnums::Coins), 500) << "only missing entries are created";
  EXPECT_EQ(second.prefs().getInt("gameOpenCount"), 2);
  EXPECT_EQ(second.prefs().getInt("fbloginandinvite"), 2);
}

TEST(Promotions, TheSignInStateFollowsTheGameServices) {
  LaunchRig rig;
  // A stored name is what makes the launch sign in again. The name itself is then replaced by the
  // one the game services report, and signing out removes the entry.
  rig.prefs().setString(GameConfigs2015::PGS_KEY, "Rider");
  rig.app().sandboxes().games().setSignedIn(false);
  rig.launch();
  rig.engine().runFor(0.5);
  EXPECT_TRUE(GameConfigs2015::CSignIn) << "a player signed in before is signed in again";
  EXPECT_EQ(rig.prefs().getString(GameConfigs2015::PGS_KEY), "Player");
  rig.app().services().games.signOut();
  rig.engine().runFor(0.5);
  EXPECT_FALSE(GameConfigs2015::CSignIn);
  EXPECT_FALSE(rig.prefs().hasKey(GameConfigs2015::PGS_KEY));
}

TEST(Promotions, TheDocumentsPromotionsAreReadAndTheirImagesLoaded) {
  LaunchRig rig;
  // Only the first game's picture and the free game's are served, so the request for cartrush.jpg
  // fails.
  rig.web().serve("http://promo.test/more/loopride.jpg", png());
  rig.web().serve("http://promo.test/free.png", png());
  rig.launchWith(kDocument);
  rig.engine().step();
  using G = GameConfigs2015;
  EXPECT_EQ(G::DownLoadFreegameImg, "http://promo.test/free.png");
  EXPECT_EQ(G::DownLoadFreegameData, "market://details?id=com.promo.free");
  EXPECT_TRUE(G::FreeDownloaadGamePic);
  EXPECT_EQ(G::MoreGamesPngLocation, "http://promo.test/more/");
  // The third element is a free-cash game with neither picture nor link. It keeps an empty place
  // in both lists, so the same index means the same element in each.
  EXPECT_EQ(G::allMoregamesImgData, (std::vector<std::string>{"http://promo.test/more/loopride.jpg",
                                                              "http://promo.test/more/cartrush.jpg", ""}));
  EXPECT_EQ(G::allMoregamesLinkData, (std::vector<std::string>{"market://details?id=com.promo.loopride",
                                                               "market://details?id=com.promo.cartrush", ""}));
  EXPECT_EQ(G::FreeCashGames, std::vector<std::string>{"com.promo.skyherd"});
  EXPECT_EQ(G::FreeCashCoins, std::vector<int>{2000});
  ASSERT_EQ(G::MoreGameImages.size(), 1u) << "an image that failed is not kept";
  EXPECT_TRUE(G::MoreGameImages.contains("http://promo.test/more/loopride.jpg"));
  EXPECT_EQ(G::RateLevels_ex, (std::vector<int>{3, 8}));
  EXPECT_EQ(G::Coins_rate, 1000);
  EXPECT_EQ(G::FBShare_Coins, 1000);
  EXPECT_EQ(G::Rate_text, "Rate us");

  // A second parse appends to the lists.
  rig.configs().xmlparseNSetData(kDocument);
  // The same game is now in the list twice; a second parse does not look for duplicates. The
  // picture list is built anew instead and stays at three.
  EXPECT_EQ(G::FreeCashGames.size(), 2u);
  EXPECT_EQ(G::RateLevels_ex, (std::vector<int>{3, 8, 3, 8}));
  EXPECT_EQ(G::allMoregamesImgData.size(), 3u) << "the slots are one per element of this document";
}

TEST(Promotions, OptionalPromotionElementsMayBeMissing) {
  LaunchRig rig;
  // Renamed elements count as missing. Without the picture folder the games are skipped as a
  // whole, the free-cash ones included.
  std::string doc = with(kDocument, "<DownLoadFreegame ", "<NoFreegame ");
  doc = with(doc, "<moregamepngs ", "<nomoregamepngs ");
  rig.launchWith(doc);
  EXPECT_FALSE(GameConfigs2015::DownLoadFreegameImg);
  EXPECT_TRUE(GameConfigs2015::allMoregamesImgData.empty());
  EXPECT_TRUE(GameConfigs2015::FreeCashGames.empty()) << "the games are read only with their picture folder";
  // The launch still got as far as this call, and made it once.
  EXPECT_EQ(rig.count("SetIDsToJar"), 1u);
}

// The new-game offer with the first game already installed on the phone.
struct Offer {
  LaunchRig rig;
  Offer() {
    // The installed game and the picture are set before the launch, so they are in place when the
    // offer is worked out.
    rig.app().sandboxes().mainActivity().setInstalled("com.promo.loopride", true);
    rig.web().serve("http://promo.test/more/cartrush.jpg", png());
    rig.launchWith(kDocument);
  }
  GameConfigs2015& promotions() { return rig.promotions(); }
};

TEST(Promotions, TheNewGameOfferSkipsInstalledAndAlreadyOfferedGames) {
  Offer o;
  o.promotions().onMenuPageAdEvent();
  EXPECT_EQ(GameConfigs2015::newGamesPngLocation, "http://promo.test/new/");
  // The installed game leaves an empty text at its place instead of being taken out, so the offer
  // is the first entry that is not empty.
  EXPECT_EQ(GameConfigs2015::allgamesData, (std::vector<std::string>{"", "com.promo.cartrush"}));
  EXPECT_EQ(GameConfigs2015::currenGame, "com.promo.cartrush");
  // The picture's answer needs a frame; the name of the game is known before it.
  o.rig.engine().step();
  EXPECT_TRUE(GameConfigs2015::newGamePic);

  // Offered before, even inside a longer id: not offered again.
  o.rig.prefs().setString("newgames", "_com.promo.cartrush2");
  // The earlier offers are one text searched for the id, so com.promo.cartrush is found inside
  // com.promo.cartrush2 and is not offered. With no game left, the picture is dropped too.
  o.promotions().refreshNewGameData();
  EXPECT_EQ(GameConfigs2015::currenGame, "");
  EXPECT_FALSE(GameConfigs2015::newGamePic);
}

// Follows one reward from offer to claim. Going to the store writes the id to CClaiming and adds
// it to newgames behind an underscore. A claim pays only when that game is installed; it then
// moves the id to Cdone, empties CClaiming and raises the event.
TEST(Promotions, TheInstallRewardIsClaimedOnceTheGameIsInstalled) {
  Offer o;
  o.promotions().onMenuPageAdEvent();
  int claimed = 0;
  const auto token = GameConfigs2015::ClaimedSuccessEvent.subscribe([&] { ++claimed; });
  o.promotions().downLoadNewGame();
  EXPECT_EQ(o.rig.prefs().getString("CClaiming"), "com.promo.cartrush");
  EXPECT_EQ(o.rig.prefs().getString("newgames"), "_com.promo.cartrush");
  EXPECT_EQ(o.rig.toasts().back(), "Come back and Claim after installed the game");
  const std::string store = "market://details?id=com.promo.cartrush&referrer=Railwick_2lives";
  EXPECT_EQ(o.rig.opened(), std::vector<std::string>{store});

  // Back before installing it: the store again, a second later.
  EXPECT_FALSE(o.promotions().cliamNow());
  EXPECT_EQ(o.rig.toasts().back(), "Install Game to claim Lives.");
  // After 0.95 seconds the store must still be closed, and the further 0.1 takes the time past the
  // one-second delay.
  o.rig.engine().runFor(0.95);
  EXPECT_EQ(o.rig.opened().size(), 1u);
  o.rig.engine().runFor(0.1);
  EXPECT_EQ(o.rig.opened(), (std::vector<std::string>{store, store}));

  o.rig.app().sandboxes().mainActivity().setInstalled("com.promo.cartrush", true);
  EXPECT_TRUE(o.promotions().cliamNow());
  EXPECT_EQ(claimed, 1);
  EXPECT_EQ(o.rig.toasts().back(), "Congrats! You have earned 2 FREE Lives!");
  EXPECT_EQ(o.rig.prefs().getString("Cdone"), "com.promo.cartrush");
  EXPECT_EQ(o.rig.prefs().getString("CClaiming"), "");
  EXPECT_EQ(GameConfigs2015::currenGame, "") << "nothing is left to offer";
}

// A claim needs no earlier offer: with no id stored, the link is still built and opened after the
// same second, with nothing behind id=.
TEST(Promotions, AClaimWithNothingPendingSendsToAnEmptyStorePage) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  EXPECT_FALSE(rig.promotions().cliamNow());
  rig.engine().runFor(1.05);
  EXPECT_EQ(rig.opened(), std::vector<std::string>{"market://details?id=&referrer=Railwick_2lives"});
}

TEST(Promotions, TheFreeCashAnswerActsOnlyOnAnOpenPopUp) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  answer(rig, "OnPopupClicked", "yes");
  EXPECT_TRUE(rig.opened().empty()) << "nothing in the game opens the pop-up";
  // The flag is set again before each answer, so no step relies on how the one before left it.
  GameConfigs2015::IsFreeCashPopupOpened = true;
  // Index 3 lies outside a list of one game. It is logged and nothing is stored or opened; index 0
  // then names the single entry.
  rig.prefs().setInt("CurrentFreeCashGame", 3);
  answer(rig, "OnPopupClicked", "yes");
  EXPECT_TRUE(rig.logged("free-cash game 3 is not in the list of 1"));
  EXPECT_FALSE(rig.prefs().hasKey("IsGameInstalling"));
  GameConfigs2015::IsFreeCashPopupOpened = true;
  rig.prefs().setInt("CurrentFreeCashGame", 0);
  answer(rig, "OnPopupClicked", "yes");
  EXPECT_EQ(rig.prefs().getString("IsGameInstalling"), "com.promo.skyherd");
  EXPECT_EQ(rig.opened(), std::vector<std::string>{"market://details?id=com.promo.skyherd"});
  GameConfigs2015::IsFreeCashPopupOpened = true;
  answer(rig, "OnPopupClicked", "no");
  EXPECT_FALSE(GameConfigs2015::IsFreeCashPopupOpened);
}

// The maker's tracking and e-mail servers on loopback.
struct Servers {
  // The server's handler reads this for each request, so a test can let the server fail and
  // recover without starting it again.
  bool fail = false;
  LoopbackServer server{[this](const ReceivedRequest&) {
    return fail ? ServerReply{500, "down", {}} : ServerReply{200, "ok", {}};
  }};
  LaunchValues values() const {
    LaunchValues v;
    v.trackingServer = server.url("");
    // The added path shows that the code appends its own path to the configured address instead of
    // replacing it.
    v.emailServer = server.url("/mail");
    return v;
  }
};

// A referrer is cut at its underscores: twitter_promo_x gives download_from=twitter and
// d_type=promo, and the third part is not sent. The entry sentref holds the whole text while it is
// unreported and becomes yes once the server has answered well, after which no further one is
// sent.
TEST(Promotions, TheReferrerIsReportedOnceAndRetriedAfterAFailure) {
  Servers s;
  s.fail = true;
  LaunchRig rig(s.values(), true);
  // With this entry the requests counted below are the referrer's alone.
  rig.prefs().setString("firsttimeinstall", "true");  // the install was reported before
  rig.launchWithoutDocument();
  answer(rig, "myreferrer", "twitter_promo_x");
  answer(rig, "myreferrer", "other");  // ignored while the first is on its way
  ASSERT_TRUE(rig.stepUntil([&] { return rig.logged("the referrer could not be reported"); }));
  ASSERT_EQ(s.server.received().size(), 1u);
  EXPECT_EQ(s.server.received()[0].target,
            "/gamedownload/download.php?download_from=twitter&download_to=com.orvane.herdrush&d_type=promo");
  EXPECT_EQ(rig.prefs().getString("sentref"), "twitter_promo_x") << "kept for the next try";
  EXPECT_EQ(GameConfigs2015::myrefff, "twitter_promo_x");

  s.fail = false;
  answer(rig, "myreferrer", "");  // the platform has none to give: the stored one goes
  ASSERT_TRUE(rig.stepUntil([&] { return rig.prefs().getString("sentref") == "yes"; }));
  ASSERT_EQ(s.server.received().size(), 2u);
  // The retry is built from the stored text and so asks for the same address as the failed try.
  EXPECT_EQ(s.server.received()[1].target, s.server.received()[0].target);
  answer(rig, "myreferrer", "another_one");
  // Half a second gives an unwanted request time to arrive before the count is checked.
  rig.engine().runFor(0.5);
  EXPECT_EQ(s.server.received().size(), 2u) << "reported once per installation";
}

TEST(Promotions, AShortReferrerIsNotKeptAndLeavesLaterOnesOfThisRunUnheard) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  // Two letters are too short to be stored, yet the answer still counts as this run's referrer, so
  // the next one is neither sent nor stored.
  answer(rig, "myreferrer", "ab");
  EXPECT_FALSE(rig.prefs().hasKey("sentref"));
  answer(rig, "myreferrer", "abc");
  rig.engine().step();
  EXPECT_TRUE(rig.requested("http://track.test/gamedownload/download.php").empty());
  EXPECT_FALSE(rig.prefs().hasKey("sentref"));
}

TEST(Promotions, AReferrerWithoutATypeIsReportedWithEncodedValues) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  // Without an underscore there is no type, and d_type is left out. The space, = and & must be
  // encoded; a bare & would end the value and start a new parameter.
  answer(rig, "myreferrer", "utm source=x&y");
  EXPECT_EQ(rig.requested("http://track.test/gamedownload/download.php"),
            std::vector<std::string>{"http://track.test/gamedownload/download.php?download_from=utm%20source%3Dx%26y&"
                                     "download_to=com.orvane.herdrush"});
}

TEST(Promotions, AnEmailAddressGoesToTheCollectionServerAndNowhereElse) {
  Servers s;
  LaunchRig rig(s.values(), true);
  rig.prefs().setString("firsttimeinstall", "true");  // the install was reported before
  rig.launchWithoutDocument();
  answer(rig, "OnEmail", "rider+1@example.com");
  // Waiting for the first address to be sent fixes the order in which the server receives the two.
  ASSERT_TRUE(rig.stepUntil([&] { return rig.logged("e-mail address sent"); }));
  // An address that looks like a document's name is cut at its first dot.
  answer(rig, "OnEmail", "rider.config.xml");
  ASSERT_TRUE(rig.stepUntil([&] { return s.server.received().size() == 2; }));
  // The plus sign is sent as %2B, since a bare + in a query is commonly read as a space.
  EXPECT_EQ(s.server.received()[0].target, "/mail/apps/quessa_emailid.php?emailid=rider%2B1%40example.com&gameno=1");
  EXPECT_EQ(s.server.received()[1].target, "/mail/apps/quessa_emailid.php?emailid=rider&gameno=1");
  // The trace is searched as whole events in text form, so the address is found in whatever field
  // it might turn up.
  for (const Json& e : rig.engine().trace().events()) {
    const std::string line = e.dump();
    EXPECT_EQ(line.find("rider"), std::string::npos) << line;
    EXPECT_EQ(line.find("example.com"), std::string::npos) << line;
  }
}

TEST(Promotions, EmailAnswersThatSendNothing) {
  struct Case {
    std::string server;
    std::string answer;
    std::string line;
  };
  // The first case has a server but no address, the second an address but no server. Each must
  // leave its own line in the log, so the two reasons can be told apart.
  for (const Case& c : {Case{"http://mail.test", "no", "no e-mail address given"},
                        Case{"", "rider@example.com", "no e-mail collection server is set"}}) {
    SCOPED_TRACE(c.answer);
    LaunchValues v;
    v.emailServer = c.server;
    LaunchRig rig(v);
    rig.launchWith(kDocument);
    answer(rig, "OnEmail", c.answer);
    rig.engine().step();
    EXPECT_TRUE(rig.requested("http://mail.test").empty());
    EXPECT_TRUE(rig.logged(c.line));
  }
}

TEST(Promotions, APromoCodeTheDialogAcceptsGrantsCoinsOnce) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  // A balance that is not zero shows that the grant is added: 700 + 45000 = 45700. The second yes
  // finds the code used and leaves the sum alone.
  rig.prefs().setInt(GameEnums::totalCoinsNSR, 700);
  answer(rig, "onPromoCode", "yes");
  EXPECT_EQ(rig.toasts().back(), "Successfully Promo Code activated..!");
  EXPECT_EQ(rig.prefs().getString("IsPromocodeUsed"), "Used");
  EXPECT_EQ(rig.prefs().getInt(GlobalVariables::sTotalCoinsAvaliable), 45000);
  EXPECT_EQ(rig.prefs().getInt(GameEnums::totalCoinsNSR), 45700) << "the grant reaches the balance the player sees";
  EXPECT_TRUE(GameConfigs2015::PromoCodeActivated);
  answer(rig, "onPromoCode", "yes");
  EXPECT_EQ(rig.toasts().back(), "Promo Code already used..!");
  EXPECT_EQ(rig.prefs().getInt(GameEnums::totalCoinsNSR), 45700);
  answer(rig, "onPromoCode", "nonsense");
  EXPECT_EQ(rig.toasts().back(), "Promo Code Invalid..!");
}

TEST(Promotions, TheBuiltInCodesComeFromTheSettingsAndAreNeverWrittenDown) {
  LaunchValues v;
  // The last entry is a start to which the player adds a level number, the others are compared
  // whole.
  v.codes = {"CODE-35", "CODE-15", "COINS-100K", "TESTER-9", "LEVELS:"};
  struct Case {
    std::string typed;
    int levels;  // -1: no entry
    int coins;
    bool tester;
  };
  // LEVELS:42 unlocks 42 levels, while LEVELS: and LEVELS:4x have no whole number behind the colon
  // and do nothing. Small letters do not match either.
  const std::vector<Case> cases = {
      {"CODE-35", 35, 0, false},   {"CODE-15", 15, 0, false},   {"COINS-100K", -1, 100000, false},
      {"TESTER-9", -1, 0, true},   {"LEVELS:42", 42, 0, false}, {"LEVELS:", -1, 0, false},
      {"LEVELS:4x", -1, 0, false}, {"code-35", -1, 0, false},   {"", -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new rig for each case keeps one code's levels and coins out of the next.
    LaunchRig rig(v);
    rig.launchWith(kDocument);
    std::vector<bool> tester;
    const auto token = GameConfigs2015::TesterEventIm.subscribe([&](bool on) { tester.push_back(on); });
    answer(rig, "onPromoCode", c.typed);
    EXPECT_EQ(rig.prefs().getInt(GlobalVariables::sTotalUnlockedLevels, -1), c.levels);
    EXPECT_EQ(rig.prefs().getInt(GlobalVariables::sTotalCoinsAvaliable), c.coins);
    EXPECT_EQ(rig.prefs().getInt(GameEnums::totalCoinsNSR), c.coins);
    EXPECT_EQ(tester, c.tester ? std::vector<bool>{true} : std::vector<bool>{});
    // A built-in code works beside the dialog's answer: it has its effect although the toast calls
    // the text invalid.
    EXPECT_EQ(rig.toasts().back(), "Promo Code Invalid..!") << "the dialog did not say yes";
    for (const Json& e : rig.engine().trace().events()) {
      // An empty text is found in any string, so searching for it would fail on the first event.
      if (!c.typed.empty()) {
        EXPECT_EQ(e.dump().find(c.typed), std::string::npos) << e.dump();
      }
    }
  }
}

TEST(Promotions, WithoutSettingsNoBuiltInCodeMatches) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  // An empty answer is the one to try here, as it must not count as equal to a code that was not
  // set.
  answer(rig, "onPromoCode", "");
  EXPECT_FALSE(rig.prefs().hasKey(GlobalVariables::sTotalUnlockedLevels));
  EXPECT_EQ(rig.prefs().getInt(GameEnums::totalCoinsNSR), 0);
}

TEST(Promotions, TheRateAndShareAnswers) {
  LaunchRig rig;
  rig.launchWith(kDocument);
  answer(rig, "OnRateClicked", "later");
  // An answer other than yes is stored as false and does not stop a later yes.
  EXPECT_EQ(rig.prefs().getString("rated"), "false");
  answer(rig, "OnRateClicked", "yes");
  EXPECT_EQ(rig.prefs().getString("rated"), "true");
  answer(rig, "finishedSharingEvent", "network error");
  EXPECT_FALSE(rig.prefs().hasKey("gplussharedone"));
  // The text carries the error, so an empty one means that the sharing worked.
  answer(rig, "finishedSharingEvent", "");
  EXPECT_EQ(rig.prefs().getInt("gplussharedone"), 1);
}

TEST(Promotions, TheSignalsCallTheirSubscribersInOrderUntilTheyLeave) {
  LaunchRig rig;
  std::vector<int> heard;
  auto first = GameConfigs2015::UpdateXMLEvent.subscribe([&] { heard.push_back(1); });
  auto second = GameConfigs2015::UpdateXMLEvent.subscribe([&] { heard.push_back(2); });
  GameConfigs2015::ShouldUpdateXML(true);
  // Giving up the token ends the subscription. The first raise adds 1 and 2, the second only 2.
  first.reset();
  GameConfigs2015::ShouldUpdateXML(true);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
  GameConfigs2015::DownloadFreeCashGame.raise();  // nobody listens: nothing happens
}

}  // namespace
}  // namespace launchtest
