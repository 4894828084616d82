/*
 * Plays the menu scene through MenuGame, which owns an App and offers clicks, taps and waits named
 * after what the player does. The first tests check the scene's objects, the layout of its boards
 * and single buttons. The last one follows a player across scenes and a second launch, with the
 * saved preferences as the state shared between the two games. Boards move in after a click, so a
 * test lets the engine run before it measures or presses anything on them.
 */
#include "content/MenuContent.h"

#include "ShippedMenu.h"
#include "content/RunContent.h"
#include "core/BGSoundManager.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "menus/ImageFillControllernew.h"
#include "menus/Loading.h"
#include "menus/WatchToUnlockWeapon.h"
#include "menus/characterSelTween.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/GuiText.h"
#include "platform/physics/Collider.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/mute.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using shippedmenu::MenuGame;

// The buttons that stay on screen over every board: the shop rail at the left edge and the
// services column at the right.
const std::vector<std::string> kRail{"BuyHorses",     "BuyCoinsPack1",      "BuyCoinsPack2",
                                     "BuyCoinsPack3", "BuyNoAds",           "RateButton",
                                     "ShareButton",   "AchievementsButton", "LeaderboardButton"};

TEST(MenuContent, TheSceneHoldsWhatTheScreenNeeds) {
  MenuGame game;
  HorseSelectionTween& screen = game.screen();
  for (int horse = 1; horse <= 6; ++horse) {
    SCOPED_TRACE(horse);
    // Horses are numbered from 1 and the arrays from 0: horse 2 is at index 1, which is why
    // VideoBtns[1] below is the button with Isbull2 set.
    const size_t i = static_cast<size_t>(horse - 1);
    ASSERT_TRUE(screen.horsesArray[i]);
    ASSERT_NE(screen.horseAnimator(horse), nullptr);
    EXPECT_TRUE(screen.horseAnimator(horse)->hasParameter("run"));
    EXPECT_NE(screen.horseCard(horse), nullptr);
    ASSERT_TRUE(screen.CharCost[i]);
    ASSERT_TRUE(screen.VideoBtns[i]);
    EXPECT_NE(screen.VideoBtns[i]->getComponent<velmora::Collider>(), nullptr);
  }
  EXPECT_EQ(screen.VideoBtns[1]->getComponent<WatchToUnlockWeapon>()->TotalViews, 3);
  EXPECT_TRUE(screen.VideoBtns[1]->getComponent<WatchToUnlockWeapon>()->Isbull2);
  for (const char* name : {"horseTitle", "Menuplay", "MenuSetting", "previous", "next", "selectHorseBoard",
                           "SelectionHome", "Selectionplay", "SettingsHome", "SettingsBoard", "soundOn", "StoreBoard",
                           "BuyHorses", "BuyCoinsPack1", "BuyCoinsPack2", "BuyCoinsPack3"})
    EXPECT_TRUE(game.gui(name).hasAuthoredSize()) << name;
  EXPECT_NE(game.gui("soundOn").sceneObject().getComponent<mute>(), nullptr);
  EXPECT_TRUE(screen.CoinsText_HS && screen.CoinsTexture && screen.BuyNoAds && screen.StoreHome &&
              screen.moregamesStore && screen.WatchVideoToAddCoins && screen.UnloclAllBulls && screen.NoAds);
  EXPECT_NE(BGSoundManager::instance.get(), nullptr);
  EXPECT_EQ(BGSoundManager::instance->SoundClips.size(), 2u);
  // The splash starts inactive, so the search has to include inactive objects.
  velmora::SceneObject* splash = game.app.engine().findIncludingInactive("Splash");
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_NE(splash->getComponent<ImageFillControllernew>(), nullptr);
}

// Each board at rest, with the shop rail that stays on screen: every button inside the
// screen and none over another, so one press never lands on two.
TEST(MenuContent, NoTwoButtonsOfABoardAtRestOverlap) {
  MenuGame game;
  // Takes the names by value because the rail's names are added to them for this call only.
  auto check = [&](const char* board, std::vector<std::string> names) {
    SCOPED_TRACE(board);
    names.insert(names.end(), kRail.begin(), kRail.end());
    const velmora::Rect screen{0, 0, 1920, 1080};
    for (size_t i = 0; i < names.size(); ++i) {
      const velmora::Rect a = game.gui(names[i]).screenRect();
      // The far edges are compared with <=, so a button flush with the right or bottom edge still
      // counts as inside.
      EXPECT_TRUE(screen.contains({a.xMin(), a.yMin()}) && a.xMax() <= 1920 && a.yMax() <= 1080) << names[i];
      // Starting at i + 1 compares each pair once and never a button with itself.
      for (size_t j = i + 1; j < names.size(); ++j)
        EXPECT_FALSE(a.overlaps(game.gui(names[j]).screenRect())) << names[i] << " / " << names[j];
    }
  };
  // The rectangles are read where the buttons are at that moment, so the board must have come to
  // rest first.
  game.app.engine().runFor(shippedmenu::kMenuBoardIn);
  check("menu", {"Menuplay", "MenuSetting"});

  game.click("Menuplay");
  game.app.engine().runFor(shippedmenu::kSelectionBoardIn);
  // Brings up horse 2, whose price button CharCost2 is part of the board being checked.
  game.browseForward();
  check("selection", {"next", "previous", "Selectionplay", "SelectionHome", "CharCost2"});
  // The world buttons of the selection board lie clear of its GUI buttons.
  for (velmora::SceneObject* world : {game.screen().VideoBtns[1].get(), game.screen().WatchVideoToAddCoins.get()}) {
    // A hidden button would pass the overlap check without proving anything, so it must be
    // showing.
    ASSERT_TRUE(world->activeInHierarchy()) << world->name();
    // World buttons are not GUI elements with a rectangle of their own here; the point where each
    // appears on screen is tested against every GUI button instead.
    for (const char* name : {"next", "previous", "Selectionplay", "SelectionHome", "CharCost2", "Horse2GUI"})
      EXPECT_FALSE(game.gui(name).hitTest(game.onScreen(*world))) << world->name() << " / " << name;
  }

  game.click("SelectionHome");
  game.app.engine().runFor(2.6);
  game.click("MenuSetting");
  game.app.engine().runFor(2.5);
  check("settings", {"SettingsHome", "soundOn"});
}

TEST(MenuContent, TheSoundButtonOfTheSettingsBoardMutesTheGame) {
  MenuGame game;
  game.app.engine().runFor(shippedmenu::kMenuBoardIn);
  game.click("MenuSetting");
  game.app.engine().runFor(2.5);
  game.click("soundOn");
  // The volume is down as soon as the click returns, while the mute1 flag is given another 0.3 s.
  EXPECT_EQ(game.app.engine().audio().listenerVolume(), 0);
  game.app.engine().runFor(0.3);
  EXPECT_TRUE(mute::mute1);
}

TEST(MenuContent, TheCoinVideoButtonOfTheSelectionBoardDoublesTheBalance) {
  // The callback prepares the App before the menu is built, so the menu starts with an ad
  // controller and a balance of 2500.
  MenuGame game([](velmora::App& app) {
    shippedmenu::addAdController(app);
    app.prefs().setInt(GameEnums::totalCoinsNSR, 2500);
  });
  game.openSelection();
  game.tapWorld(*game.screen().WatchVideoToAddCoins);
  game.app.engine().runFor(shippedmenu::kVideo);
  // 2500 doubled is 5000, and the stored balance and the label must agree on it.
  EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), 5000);
  EXPECT_EQ(game.screen().CoinsText_HS->text(), "5000");
}

// ---- a player's way through the menu ---------------------------------------------------------------

struct StoreFile {
  velmora::test::TempDir dir;
  // Two games opened one after the other on this path share their preferences, as two launches on
  // one phone would. The directory lives as long as the StoreFile.
  fs::path path() const { return dir / "prefs.db"; }
};

// The launch's part, done here by hand: the purchase manager starts once, before the menu.
void launch(velmora::App& app) {
  // Makes the Game scene known, so the player can leave the menu for a run.
  registerRunContent(app);
  buildPurchaseManager(app.engine());
}

// Leaves for `scene` through the loading scene and runs the first frame there.
void goTo(MenuGame& game, std::string_view scene) {
  Loading::loadThroughLoadingScene(game.app.engine(), scene);
  game.app.engine().step();
  // The limit of 600 frames turns a scene that never arrives into a failure at the check below
  // instead of an endless loop.
  for (int frame = 0; frame < 600 && game.app.engine().scenes().activeSceneName() != scene; ++frame)
    game.app.engine().step();
  // A failing ASSERT leaves only this function; the calling test carries on with its next line.
  ASSERT_EQ(game.app.engine().scenes().activeSceneName(), scene);
  game.app.engine().step();
}

TEST(MenuContent, APlayerEarnsCoinsBuysHorseTwoAndACoinPackAndRidesIt) {
  // Declared outside the inner block so that the file outlives the first game and is there for the
  // second.
  StoreFile store;
  const std::string& coinPack = InAppPurchaseManager::allSkus[1];
  {
    // This game ends with the block, so it is gone before the second one opens the same
    // preferences.
    MenuGame game(launch, store.path());
    EXPECT_EQ(game.prefs().getString(GameEnums::Char2Unlocked), "false");
    EXPECT_EQ(game.screen().CoinsText_HS->text(), "0");

    // A run ends with 10500 coins in the balance, as the run's end writes it; home again.
    game.app.engine().runFor(6);  // past the manager's first inventory query
    goTo(game, SceneNames::Game);
    // Written while the run's scene is active, so the menu has to read the new balance when it
    // loads again.
    game.prefs().setInt(GameEnums::totalCoinsNSR, 10500);
    goTo(game, SceneNames::HorseSelection);
    EXPECT_EQ(game.screen().CoinsText_HS->text(), "10500");

    game.openSelection();
    game.browseForward();
    game.click("CharCost2");
    EXPECT_EQ(game.prefs().getString(GameEnums::Char2Unlocked), "true");
    // The horse costs 10000: 10500 - 10000 leaves 500.
    EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), 500);

    game.click("BuyCoinsPack1");
    game.app.engine().runFor(shippedmenu::kBillingAnswer);
    // The pack adds 100000 to the 500 left after the horse.
    EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), 100500);
    EXPECT_EQ(game.screen().CoinsText_HS->text(), "100500");
    EXPECT_TRUE(game.app.sandboxes().billing().owns(coinPack)) << "consumed at the next launch";
  }

  // The next launch finds the pack still owned; consuming it pays nothing more.
  MenuGame game(
      [&](velmora::App& app) {
        launch(app);
        // The billing sandbox belongs to the App, so the new App has to be told that the pack was
        // bought earlier.
        app.sandboxes().billing().addOwned(coinPack);
      },
      store.path());
  // The manager's first inventory query falls within this wait and consumes the pack. Paying for
  // it again would bring the balance to 200500.
  game.app.engine().runFor(5.6);
  EXPECT_FALSE(game.app.sandboxes().billing().owns(coinPack));
  EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), 100500);
  EXPECT_EQ(game.screen().CoinsText_HS->text(), "100500");

  // Horse 2 was bought in the first game; its price is hidden here because the unlock was read
  // back from the store.
  EXPECT_FALSE(game.gui("CharCost2").sceneObject().activeSelf());
  game.openSelection();
  game.browseForward();
  // Forgets the scene loads so far, so that scenesLoaded() lists only those caused by pressing
  // play.
  game.app.engine().trace().clearMemory();
  game.click("Selectionplay");
  EXPECT_EQ(characterSelTween::charSelected, "Player2");
  game.app.engine().runFor(1.5);
  EXPECT_EQ(game.scenesLoaded(),
            (std::vector<std::string>{std::string(SceneNames::LoadingScene), std::string(SceneNames::Game)}));
  // Components start in the frame after their scene has loaded, so the run's objects are checked
  // after one more step.
  game.app.engine().step();
  ASSERT_TRUE(LoopTrackCs::mee);
  // The choice made in the menu has reached the run: the track loads the same character that
  // charSelected named.
  EXPECT_EQ(LoopTrackCs::mee->ChartoLoad, "Player2");
  EXPECT_TRUE(PlyerMStright::mee);
}

}  // namespace
