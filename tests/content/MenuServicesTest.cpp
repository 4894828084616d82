// The menu's service buttons as the menu ships: the ad-removal and unlock-all purchases,
// the price labels of the shop rail, and the services column.
#include "ShippedMenu.h"
#include "content/MenuContent.h"
#include "monetisation/AdManger_Int.h"
#include "platform/engine/present/GuiText.h"
#include "social/FBMainMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shippedmenu::MenuGame;
using velmora::Json;

// The launch's part, done here by hand: the purchase manager and the social component.
void launchServices(velmora::App& app) {
  // MenuGame calls this before it loads the menu scene, so the purchase manager and the social
  // component are in place by the menu's first frame.
  buildPurchaseManager(app.engine());
  FBMainMenu::Instance(app.engine());
}

// Gathers the products asked for, in the order of the calls. Billing events without a "call"
// entry, or with another call, are skipped. It reads the trace from memory, which MenuGame
// switches on in its constructor.
std::vector<std::string> purchases(MenuGame& game) {
  std::vector<std::string> out;
  for (const Json& e : game.app.engine().trace().eventsOf("billing"))
    if (e.contains("call") && e["call"] == "purchase") out.push_back(e["product"]);
  return out;
}

// The ad removal is bought twice on purpose, first with NoAds on the opening board and later with
// BuyNoAds on the rail, so its product has to appear at both ends of the list with the unlock-all
// purchase between them.
TEST(MenuServices, TheAdRemovalAndUnlockAllButtonsBuyTheirProducts) {
  MenuGame game(launchServices);
  // The wait of 0.25 s outlasts the sandbox's 0.2 s answer. The same wait stands between clicks,
  // so that one purchase is answered before the next is asked for.
  game.app.engine().runFor(shippedmenu::kBillingAnswer);  // billing is set up
  // The two shown before the first board change.
  game.click("NoAds");
  game.app.engine().runFor(shippedmenu::kBillingAnswer);
  game.click("UnloclAllBulls");
  // The rail's, on every board.
  game.app.engine().runFor(shippedmenu::kBillingAnswer);
  game.click("Menuplay");
  game.app.engine().runFor(shippedmenu::kSelectionBoardIn);
  // NoAds has gone with the change of board, which leaves the rail's BuyNoAds as the button that
  // sells the product here.
  EXPECT_FALSE(game.gui("NoAds").shown());
  game.click("BuyNoAds");
  game.app.engine().runFor(shippedmenu::kBillingAnswer);
  EXPECT_EQ(purchases(game),
            (std::vector<std::string>{"com.orvane.herdrush.noads", "com.orvane.herdrush.unlockallbulls",
                                      "com.orvane.herdrush.noads"}));
  // The purchases are remembered as the text "true", not as a number, so they have to be read with
  // getString.
  EXPECT_EQ(game.prefs().getString("noadsdata"), "true");
  EXPECT_EQ(game.prefs().getString("char5data"), "true");
}

TEST(MenuServices, TheRailShowsThePricesOnceTheStoreHasToldThem) {
  MenuGame game(launchServices);
  const std::vector<std::string> rail{"BuyNoAds", "BuyCoinsPack1", "BuyCoinsPack2", "BuyCoinsPack3", "BuyHorses"};
  // Runs parallel to rail: the price at index i belongs to the label named rail[i] + "Price", for
  // example "$0.99" to BuyCoinsPack1Price. A change in the order of one list needs the same change
  // in the other.
  const std::vector<std::string> prices{"$1.99", "$0.99", "$1.49", "$2.49",
                                        "$2.99"};  // as the menu's settings set them
  // Two frames have run since the menu was loaded, too few for a store answer, so the labels still
  // show their placeholder.
  for (const std::string& name : rail)
    EXPECT_EQ(game.app.engine().find(name + "Price")->getComponent<velmora::GuiText>()->text(), "0.00") << name;
  game.app.engine().runFor(5.5);
  for (size_t i = 0; i < rail.size(); ++i)
    EXPECT_EQ(game.app.engine().find(rail[i] + "Price")->getComponent<velmora::GuiText>()->text(), prices[i])
        << rail[i];
}

// Being signed in before the menu opens lets both game-services screens open straight from their
// clicks; the next test takes the signed-out way.
TEST(MenuServices, TheColumnRatesSharesAndOpensTheGameServicesScreens) {
  MenuGame game([](velmora::App& app) {
    launchServices(app);
    // The player signed in on an earlier launch.
    app.sandboxes().games().setSignedIn(true);
  });
  ASSERT_TRUE(AdManger_Int::myScript);
  AdManger_Int::myScript->PackageNameForRate = "com.orvane.herdrush";
  game.click("RateButton");
  game.click("ShareButton");
  game.click("AchievementsButton");
  game.click("LeaderboardButton");
  EXPECT_EQ(game.app.sandboxes().device().openedUrls(),
            std::vector<std::string>{"market://details?id=com.orvane.herdrush"});
  // The shared text is a first line followed by the game's address, so the comparison starts just
  // after the first line break. Without a break, find gives npos, npos + 1 wraps to 0, and the
  // whole text would be compared.
  const auto shares = game.app.sandboxes().android().callsOf(FBMainMenu::kShareClass, "WhatsAppShare");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].args[0].substr(shares[0].args[0].find('\n') + 1), FBMainMenu::instance->GAME_URL);
  EXPECT_EQ(game.app.sandboxes().games().screensShown().size(), 2u);
}

TEST(MenuServices, AScreenAskedForSignedOutOpensAfterTheSignIn) {
  MenuGame game(launchServices);
  // One click has to be enough: the request is kept while the sign-in runs, and the screen comes
  // up within the next half second without a second click.
  game.click("LeaderboardButton");
  EXPECT_TRUE(game.app.sandboxes().games().screensShown().empty());
  game.app.engine().runFor(0.5);
  ASSERT_EQ(game.app.sandboxes().games().screensShown().size(), 1u);
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // that the text begins with "leaderboard:".
  EXPECT_EQ(game.app.sandboxes().games().screensShown()[0].rfind("leaderboard:", 0), 0u);
}

// The column and the rail stay clear of each other and of every board's buttons, on the
// widest screen too.
TEST(MenuServices, TheColumnMeetsNoOtherButtonOnAWideScreen) {
  // The size is set before the menu opens, so the layout is made for the wide screen from its
  // first frame. The bounds in check repeat these two numbers.
  MenuGame game([](velmora::App& app) { app.engine().screen().setSize(2400, 1080); });
  const std::vector<std::string> column{"RateButton", "ShareButton", "AchievementsButton", "LeaderboardButton",
                                        "BuyNoAds"};
  auto check = [&](const char* board, const std::vector<std::string>& buttons) {
    SCOPED_TRACE(board);
    // Starting j at i + 1 compares every pair once: five buttons make 4 + 3 + 2 + 1 = 10 pairs.
    // The board's own buttons are compared in the second inner loop.
    for (size_t i = 0; i < column.size(); ++i) {
      const velmora::Rect a = game.gui(column[i]).screenRect();
      EXPECT_TRUE(a.xMin() >= 0 && a.yMin() >= 0 && a.xMax() <= 2400 && a.yMax() <= 1080) << column[i];
      for (size_t j = i + 1; j < column.size(); ++j)
        EXPECT_FALSE(a.overlaps(game.gui(column[j]).screenRect())) << column[i] << " / " << column[j];
      for (const std::string& b : buttons)
        EXPECT_FALSE(a.overlaps(game.gui(b).screenRect())) << column[i] << " / " << b;
    }
  };
  game.app.engine().runFor(shippedmenu::kMenuBoardIn);
  check("menu", {"Menuplay", "MenuSetting"});
  game.click("Menuplay");
  game.app.engine().runFor(shippedmenu::kSelectionBoardIn);
  check("selection", {"next", "previous", "Selectionplay", "SelectionHome", "CharCost1"});
  // The coin video button is a world object without a GUI rectangle, so its position is projected
  // to the screen and that point is tested against the column.
  for (const std::string& name : column)
    EXPECT_FALSE(game.gui(name).hitTest(game.onScreen(*game.screen().WatchVideoToAddCoins))) << name;
}

}  // namespace
