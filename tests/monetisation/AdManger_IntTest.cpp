/*
 * Calls the facade's hooks and follows each to where it ends: a page run by the recorder, an
 * address opened on the device, a billing or games call in the trace, or an entry in the prefs.
 * Screen builds the scene with the facade and a PageRecorder, which it publishes through the
 * static gameConfigs::mee. The page delays are static too, so a test that times a page sets its
 * delay first. Delayed pages, sign-ins and scores show only after the engine has run.
 */
#include "monetisation/AdManger_Int.h"

#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/PlusOneButton.h"
#include "platform/services/ServiceSandboxes.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"
#include "social/FBLoginButton.h"
#include "social/GSConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using velmora::Json;

// Stands in for the remote configuration component, without its launch, to see which
// pages the facade runs and for which level.
class PageRecorder : public gameConfigs {
 public:
  // Pages in the order they ran, each with its level, such as "menupage 1".
  std::vector<std::string> pages;
  // With awake and start emptied, the recorder does no start-up work of its own, so the scene
  // builder assigns gameConfigs::mee by hand.
  void awake() override {}
  void start() override {}
  void runActions(std::string_view page, int level) override {
    pages.push_back(std::string(page) + " " + std::to_string(level));
  }
  void jarToast(std::string_view) override {}
};

// A store path lets two apps, one after the other, use the same prefs file. The leaderboard id set
// here is the one expected later from the opened leaderboard and the pushed score.
velmora::AppConfig facadeConfig(std::filesystem::path store = {}) {
  velmora::AppConfig c;
  c.prefsPath = std::move(store);
  c.settings.set("games.leaderboardId", "board-coins");
  return c;
}

// A screen with the facade and the configuration's pages, as a scene places them.
struct Screen {
  velmora::App app;
  AdManger_Int* facade = nullptr;
  PageRecorder* pages = nullptr;
  // Has to stay below app, because members are initialised in the order they are declared and this
  // one is taken from app.
  velmora::SandboxGameServices& games = app.sandboxes().games();

  explicit Screen(std::filesystem::path store = {}) : app(facadeConfig(std::move(store))) {
    app.engine().trace().keepInMemory(true);
    // The configuration is static, so it is filled from this app's settings before the scene with
    // the facade opens.
    GSConfig::configure(app.settings());
    app.engine().scenes().registerScene("HorseSelection", [this](velmora::Engine& e) {
      pages = &e.createObject("gameConfigs").addComponent<PageRecorder>();
      gameConfigs::mee = pages;
      // The two pointers are null until this builder has run, so tests may use them only after the
      // constructor has loaded the scene.
      facade = &e.createObject("AdManger_Int").addComponent<AdManger_Int>();
      facade->PackageNameForRate = "com.orvane.herdrush";
      // The button numbers are positions in this list. Copying allSkus keeps them in step with the
      // products: six entries, valid from 0 to 5.
      facade->StoreItemString = {InAppPurchaseManager::allSkus.begin(), InAppPurchaseManager::allSkus.end()};
    });
    app.engine().scenes().loadScene("HorseSelection");
    app.engine().runFrames(2);
  }
  // Ids of the matching games calls in the order they were made. Events without a call entry are
  // passed over before that entry is read.
  std::vector<std::string> games_(std::string_view call) {
    std::vector<std::string> out;
    for (const Json& e : app.engine().trace().eventsOf("games"))
      if (e.contains("call") && e["call"] == call) out.push_back(e["id"].get<std::string>());
    return out;
  }
  bool logged(std::string_view fragment) {
    for (const Json& e : app.engine().trace().eventsOf("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
};

// ---- the configuration's pages ------------------------------------------------------------

TEST(AdManger_Int, MenuAndInGameRunTheirPagesAtOnce) {
  Screen s;
  auto& plusOne = s.app.engine().createObject("PlusOne").addComponent<velmora::PlusOneButton>();
  // The buttons are created first so that the menu hook has something to hide.
  plusOne.createButtons();
  s.facade->Menu_Ad_INT(1);
  s.facade->InGame_Ad_INT(2);
  EXPECT_EQ(s.pages->pages, (std::vector<std::string>{"menupage 1", "ingamepage 2"}));
  EXPECT_FALSE(plusOne.visible()) << "the menu's ads hide the plus-one buttons";
  // Each hook overwrites the level, so the last one called wins.
  EXPECT_EQ(s.facade->LevelCount, 2);
}

TEST(AdManger_Int, LevelCompleteWaitsItsDelayWithNegativeAsNone) {
  Screen s;
  // A negative delay counts as none, yet the page still goes through a delayed call: the list is
  // empty right after the hook and filled by the next step.
  gameConfigs::LcAdDelay = -1;
  s.facade->LC_Ad_INT(4);
  EXPECT_TRUE(s.pages->pages.empty()) << "a delayed call, even of no delay";
  s.app.engine().step();
  EXPECT_EQ(s.pages->pages, std::vector<std::string>{"levelcompletpage 4"});

  gameConfigs::LcAdDelay = 1.3f;
  s.facade->LC_Ad_INT(5);
  // 1.25 s lies just under the delay of 1.3 s and the further 0.1 s just past it, so the page is
  // caught neither early nor late.
  s.app.engine().runFor(1.25);
  EXPECT_EQ(s.pages->pages.size(), 1u);
  s.app.engine().runFor(0.1);
  EXPECT_EQ(s.pages->pages.back(), "levelcompletpage 5");
}

TEST(AdManger_Int, LevelFailPassesItsDelayAndALaterHookChangesTheLevelTold) {
  Screen s;
  gameConfigs::LfAdDelay = 0.7f;
  // The level is read when the delay ends, not when the hook is called. This call notes 2, the
  // in-game hook changes it to 9 at 0.3 s, and the page that comes at 0.7 s is told 9.
  s.facade->LF_Ad_INT(2);
  s.app.engine().runFor(0.3);
  s.facade->InGame_Ad_INT(9);  // within the delay
  s.app.engine().runFor(0.35);
  EXPECT_EQ(s.pages->pages, std::vector<std::string>{"ingamepage 9"}) << "0.65 s: not yet";
  s.app.engine().runFor(0.1);
  EXPECT_EQ(s.pages->pages, (std::vector<std::string>{"ingamepage 9", "levelfailpage 9"}));
}

TEST(AdManger_Int, OffAndroidEveryHookOnlyNotesItsLevel) {
  Screen s;
  s.app.sandboxes().device().setPlatformName("IPhonePlayer");
  // Without delays, any page that was wrongly asked for would turn up within the half second
  // below.
  gameConfigs::LcAdDelay = 0;
  gameConfigs::LfAdDelay = 0;
  s.facade->Menu_Ad_INT(1);
  s.facade->InGame_Ad_INT(2);
  s.facade->LC_Ad_INT(3);
  s.facade->LF_Ad_INT(4);
  s.app.engine().runFor(0.5);
  EXPECT_TRUE(s.pages->pages.empty());
  EXPECT_EQ(s.facade->LevelCount, 4);
}

TEST(AdManger_Int, WithoutAConfigurationThePagesAreSkipped) {
  Screen s;
  // The recorder itself still exists in the scene, so its empty list shows that the facade looks
  // the configuration up through this pointer.
  gameConfigs::mee = nullptr;
  s.facade->Menu_Ad_INT(1);
  s.facade->LF_Ad_INT(2);
  s.app.engine().runFor(1);
  EXPECT_TRUE(s.pages->pages.empty());
  EXPECT_EQ(s.facade->LevelCount, 2);
}

// ---- rating, sharing, more games --------------------------------------------------------

TEST(AdManger_Int, RateOpensTheGamesStorePageAndWithoutAPackageNothing) {
  Screen s;
  s.facade->Rate_INT();
  EXPECT_EQ(s.app.sandboxes().device().openedUrls(),
            std::vector<std::string>{"market://details?id=com.orvane.herdrush"});
  // A scene that names no package would open the store on no game at all.
  s.facade->PackageNameForRate.clear();
  s.facade->Rate_INT();
  EXPECT_EQ(s.app.sandboxes().device().openedUrls().size(), 1u);
  EXPECT_TRUE(s.logged("no package name to rate is set"));
}

// The first call runs with no login button in the scene and must pass quietly. With one there, the
// share is marked on the button and AfterClick is scheduled, which the test sees as pending
// because it does not run the engine.
TEST(AdManger_Int, ShareAsksTheLoginButtonForAShareWhenThereIsOne) {
  Screen s;
  EXPECT_NO_FATAL_FAILURE(s.facade->Share_INT());
  auto& button = s.app.engine().createObject("FBButton").addComponent<FBLoginButton>();
  s.facade->Share_INT();
  EXPECT_TRUE(button.IsShare);
  EXPECT_TRUE(button.isInvoking("AfterClick"));
}

// ---- store --------------------------------------------------------------------------------

TEST(AdManger_Int, PriceLabelsShowTheStoresPricesByProduct) {
  Screen s;
  // A price is stored in the prefs under the product's own name. The second product gets none,
  // which gives the 0.00 case.
  s.app.prefs().setString(InAppPurchaseManager::allSkus[0], "$1.99");
  s.app.prefs().setString(InAppPurchaseManager::allSkus[2], "$2.49");
  std::vector<velmora::Ref<velmora::GuiText>> labels;
  for (int i = 0; i < 3; ++i) {
    auto& label = s.app.engine().createObject("Price" + std::to_string(i)).addComponent<velmora::GuiText>();
    label.setText("?");
    labels.push_back(&label);
  }
  s.facade->GetStorePrices(labels);
  EXPECT_EQ(labels[0]->text(), "$1.99");
  EXPECT_EQ(labels[1]->text(), "0.00") << "not told yet";
  EXPECT_EQ(labels[2]->text(), "$2.49");

  // More labels than products: the ones past the table keep their text.
  for (int i = 3; i < 8; ++i) {
    auto& label = s.app.engine().createObject("Price" + std::to_string(i)).addComponent<velmora::GuiText>();
    label.setText("?");
    labels.push_back(&label);
  }
  // Six products fill labels 0 to 5. The last of these has no stored price and turns to 0.00,
  // while 6 and 7 have no product.
  s.facade->GetStorePrices(labels);
  EXPECT_EQ(labels[5]->text(), "0.00");
  EXPECT_EQ(labels[6]->text(), "?");
  EXPECT_EQ(labels[7]->text(), "?");
}

TEST(AdManger_Int, TheScenesLabelsFollowTheStoresAnswer) {
  // Screen is not used here because this scene also needs the purchase manager, and the billing
  // settings must be in the configuration before the app is created.
  velmora::AppConfig c = facadeConfig();
  c.settings.set("billing.publicKey", "TUlJQklqQU5CZ2txaGtpRzl3MEJBUUVGQUFPQ0FROEFNSUlCQ2dLQ0FRRUE=");
  c.settings.set("billing.sandbox.price." + InAppPurchaseManager::allSkus[1], "$0.99");
  velmora::App app(c);
  velmora::GuiText* label = nullptr;
  app.engine().scenes().registerScene("HorseSelection", [&](velmora::Engine& e) {
    e.createObject("InAppPurchaseManager").addComponent<InAppPurchaseManager>();
    auto& facade = e.createObject("AdManger_Int").addComponent<AdManger_Int>();
    for (int i = 0; i < 2; ++i) {
      auto& l = e.createObject("Price" + std::to_string(i)).addComponent<velmora::GuiText>();
      facade.priceLabels.push_back(&l);
      // Ends up at the last label, whose index 1 matches the product that was given a price above.
      label = &l;
    }
  });
  app.engine().scenes().loadScene("HorseSelection");
  app.engine().runFrames(2);
  EXPECT_EQ(label->text(), "0.00") << "before the store has answered";
  app.engine().runFor(5.5);  // the purchase manager asks the store 5 s after it starts
  EXPECT_EQ(label->text(), "$0.99");
}

TEST(AdManger_Int, AStoreButtonBuysItsProductAndAnUnknownOneNothing) {
  Screen s;
  s.facade->StoreBtnEvent(0);
  s.facade->StoreBtnEvent(4);
  // These lie just below, just above and far above the valid range of 0 to 5. None may reach the
  // billing service, so the trace holds the two real purchases in the order they were pressed.
  for (int button : {-1, 6, INT_MAX}) s.facade->StoreBtnEvent(button);
  std::vector<std::string> bought;
  for (const Json& e : s.app.engine().trace().eventsOf("billing"))
    if (e.contains("call") && e["call"] == "purchase") bought.push_back(e["product"]);
  EXPECT_EQ(bought, (std::vector<std::string>{"com.orvane.herdrush.noads", "com.orvane.herdrush.unlockallbulls"}));
  EXPECT_TRUE(s.logged("store index 4"));
  EXPECT_TRUE(s.logged("no product for store button 6 (the scene lists 6)"));
}

// ---- the second family of purchases ------------------------------------------------------

TEST(AdManger_Int, TheOtherPurchasesSetTheirEntries) {
  Screen s;
  velmora::PrefsStore& prefs = s.app.prefs();
  s.facade->InApp1_Succes();
  EXPECT_EQ(prefs.getString("noadsdata"), "true");
  s.facade->InApp2_Succes();
  EXPECT_EQ(prefs.getInt("UnloackedLevelsCount"), 50);
  // The second purchase must leave the trains alone; the fourth sets both entries.
  EXPECT_FALSE(prefs.hasKey("UnlockedTrainCount"));
  s.facade->InApp3_Succes();
  EXPECT_EQ(prefs.getInt("UnlockedTrainCount"), 10);
  // Both entries are cleared, or the values left by the second and third purchases would satisfy
  // the checks on the fourth.
  prefs.deleteKey("UnloackedLevelsCount");
  prefs.deleteKey("UnlockedTrainCount");
  s.facade->InApp4_Succes();
  EXPECT_EQ(prefs.getInt("UnloackedLevelsCount"), 50);
  EXPECT_EQ(prefs.getInt("UnlockedTrainCount"), 10);
}

TEST(AdManger_Int, ACoinPackCreditsItsAmountAndAnUnknownOneNothing) {
  struct Case {
    int id;
    int credit;
  };
  // Each case starts from 1000 plus pack 2's 100000, that is 101000. Pack 1 then makes 146000, and
  // pack 2 bought again makes 201000. The unknown ids -1 and 6 leave both the balance and coinVal
  // at 101000.
  const Case cases[] = {{-1, 0}, {0, 20000}, {1, 45000}, {2, 100000}, {3, 210000}, {4, 325000}, {5, 500000}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Screen s;
    s.app.prefs().setInt("CoinsAvalaibleInGame", 1000);
    s.facade->OnConsumableSuccess(2);  // a credit before, which must not be paid again
    s.facade->OnConsumableSuccess(c.id);
    EXPECT_EQ(s.app.prefs().getInt("CoinsAvalaibleInGame"), 101000 + c.credit);
    EXPECT_EQ(s.facade->coinVal, c.credit ? 101000 + c.credit : 101000) << "the new balance, or the last one";
    EXPECT_EQ(s.app.prefs().getInt("totalcoins"), 0) << "the second total only";
  }
}

// The pack is worth 500000 and there is room for 5. A plain int addition would overflow, so the
// total has to be held at INT_MAX.
TEST(AdManger_Int, ACoinPackNearTheTopOfTheTotalStopsThere) {
  Screen s;
  s.app.prefs().setInt("CoinsAvalaibleInGame", INT_MAX - 5);
  s.facade->OnConsumableSuccess(5);
  EXPECT_EQ(s.app.prefs().getInt("CoinsAvalaibleInGame"), INT_MAX);
}

// ---- game services ------------------------------------------------------------------------

TEST(AdManger_Int, SignInTogglesTheSignIn) {
  Screen s;
  s.facade->GP_SignIn();
  EXPECT_TRUE(s.logged("in??"));
  // Signing in is answered some time after the call, while the sign-out below takes effect at
  // once.
  s.app.engine().runFor(0.5);
  ASSERT_TRUE(s.games.isSignedIn());
  s.facade->GP_SignIn();
  EXPECT_TRUE(s.logged("out??"));
  EXPECT_FALSE(s.games.isSignedIn());
  EXPECT_EQ(s.games_("authenticate").size(), 1u);
  EXPECT_EQ(s.games_("signOut").size(), 1u);
}

TEST(AdManger_Int, TheFirstSignInIsTriedOnlyOnceAcrossLaunches) {
  // Declared outside the inner block so that the directory outlives both apps. The block closes
  // the first app before the second opens the same file, as a relaunch would.
  velmora::test::TempDir dir;
  {
    Screen first(dir / "prefs.sqlite");
    first.facade->GP_Authentication();
    first.facade->GP_Authentication();
    EXPECT_EQ(first.games_("authenticate").size(), 1u);
    // This stored entry is what carries the first attempt over to the next launch.
    EXPECT_EQ(first.app.prefs().getInt("PlayingForFirstTime"), 1);
  }
  Screen second(dir / "prefs.sqlite");
  second.facade->GP_Authentication();
  EXPECT_TRUE(second.games_("authenticate").empty());
}

TEST(AdManger_Int, AScreenAskedForWhileSignedOutOpensOnceTheSignInSucceeds) {
  // Leaderboard and achievements follow the same course, so a row holds just what differs: the
  // method to call, the static flag it raises and the screen that must open.
  struct Case {
    const char* name;
    void (AdManger_Int::*show)();
    bool* flag;
    std::string screen;
  };
  const Case cases[] = {
      {"leaderboard", &AdManger_Int::Show_Lb, &GameConfigs2015::ShowLeaderBoardsOnSignIn, "leaderboard:board-coins"},
      {"achievements", &AdManger_Int::Show_Ach, &GameConfigs2015::ShowAchievementsOnSignIn, "achievements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.facade->GP_AutoSignIn();
    EXPECT_TRUE(s.logged("This is On GP_Authentication"));
    (s.facade->*c.show)();
    // The flag remembers the wish while the sign-in is under way and is lowered once the screen
    // has opened, so the wish is met a single time.
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(s.games.screensShown().empty());
    s.app.engine().runFor(0.5);
    EXPECT_EQ(s.games.screensShown(), std::vector<std::string>{c.screen}) << "once";
    EXPECT_FALSE(*c.flag);
    (s.facade->*c.show)();  // signed in now: at once
    EXPECT_EQ(s.games.screensShown().size(), 2u);
  }
}

TEST(AdManger_Int, WithoutAutoSignInOrAfterDisablingASignInOpensNothing) {
  Screen s;
  s.facade->Show_Lb();
  s.app.engine().runFor(0.5);
  EXPECT_TRUE(s.games.screensShown().empty()) << "nobody listens to the sign-in";

  Screen t;
  // The facade is listening from here on; disabling it takes the listener away, so the sign-in
  // leads to no screen just as in the first half.
  t.facade->GP_AutoSignIn();
  t.facade->setEnabled(false);
  EXPECT_TRUE(t.logged("This is On Disable"));
  t.facade->Show_Lb();
  t.app.engine().runFor(0.5);
  EXPECT_TRUE(t.games.screensShown().empty());
}

TEST(AdManger_Int, AFailedSignInIsOnlyNoted) {
  Screen s;
  s.facade->GP_AutoSignIn();
  // The failure is arranged before the screen is asked for and before any time passes, so the
  // answer that arrives is the failed one.
  s.games.setSignInResult(false, "Sign-in cancelled.");
  s.facade->Show_Ach();
  s.app.engine().runFor(0.5);
  EXPECT_TRUE(s.logged("Authentication failed :: Sign-in cancelled."));
  EXPECT_TRUE(s.games.screensShown().empty());
}

TEST(AdManger_Int, AScoreGoesToTheLeaderboardASecondLater) {
  Screen s;
  // Signs in directly in the sandbox, so that the delay of the score is the only wait measured.
  s.games.setSignedIn(true);
  s.facade->LB_ScorePush(1234);
  s.app.engine().runFor(0.95);
  EXPECT_TRUE(s.games.submittedScores().empty());
  s.app.engine().runFor(0.1);
  ASSERT_EQ(s.games.submittedScores().size(), 1u);
  EXPECT_EQ(s.games.submittedScores()[0].leaderboardId, "board-coins");
  EXPECT_EQ(s.games.submittedScores()[0].score, 1234);
  EXPECT_EQ(s.games.submittedScores()[0].metadata, "");
}

}  // namespace
