/*
 * Drives the watch-to-unlock button in the menu scene: a tap plays a rewarded video, a finished
 * one lowers the count and rewrites the label, and the last unlocks the horse in the preferences.
 * One test goes the whole way through taps and ads, another has the video skipped or no ad
 * controller, and the last calls CheckCount itself to choose the count, the flags and the horse on
 * show.
 */
#include "menus/WatchToUnlockWeapon.h"

#include "AdController.h"
#include "MenuGame.h"
#include "core/GameEnums.h"
#include "platform/engine/present/UiText.h"
#include "remoteconfig/gameConfigs.h"
#include "support/ToastRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using menutest::MenuGame;

using velmora::test::ToastRecorder;

// The menu with the ad controller, on horse 2 with its watch button shown.
struct OnHorseTwo {
  MenuGame game{[](velmora::App& app) { menutest::addAdController(app); }};

  OnHorseTwo() {
    game.openSelection();
    game.browseForward();
  }
  // The array counts from 0, so index 1 holds the button of horse 2.
  velmora::SceneObject& button() { return *game.screen().VideoBtns[1]; }
  WatchToUnlockWeapon& watch() { return *button().getComponent<WatchToUnlockWeapon>(); }
  std::string label() { return watch().WatchText->text(); }
};

TEST(WatchToUnlockWeapon, ThreeVideosUnlockHorseTwoAndToastOnlyWithAConfigurationComponent) {
  for (const bool withConfiguration : {false, true}) {
    SCOPED_TRACE(withConfiguration);
    OnHorseTwo menu;
    ToastRecorder* configs = nullptr;
    if (withConfiguration) {
      configs = &menu.game.app.engine().createObject("gameConfigs").addComponent<ToastRecorder>();
      // With the recorder in place the toasts land in its list; the first pass sets none, and the
      // unlocking must go the same way.
      gameConfigs::mee = configs;
    }
    ASSERT_TRUE(menu.button().activeSelf());
    // The scene asks for one view more than the horse's number: 2 + 1 = 3.
    EXPECT_EQ(menu.watch().TotalViews, 3);
    EXPECT_EQ(menu.label(), "Watch 3 videos\nto unlock");

    const char* labels[] = {"Watch 2 videos\nto unlock", "Watch 1 videos\nto unlock"};
    for (const char* expected : labels) {
      menu.game.tapWorld(menu.button());
      menu.game.app.engine().runFor(menutest::kVideo);
      EXPECT_EQ(menu.label(), expected);
      EXPECT_EQ(menu.game.prefs().getString(GameEnums::Char2Unlocked), "false");
      // Gives the next ad its loading time before the next tap; the label and the stored state are
      // checked before this wait.
      menu.game.app.engine().runFor(menutest::kAdLoad);
    }
    menu.game.tapWorld(menu.button());
    menu.game.app.engine().runFor(menutest::kVideo);
    EXPECT_EQ(menu.game.prefs().getString(GameEnums::Char2Unlocked), "true");
    EXPECT_FALSE(menu.game.gui("CharCost2").sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(menu.game.screen().Selectionplay->color.a, 0.5f);
    EXPECT_FALSE(menu.button().activeSelf()) << "an unlocked horse is not offered again";
    EXPECT_EQ(menu.game.logged("Char 2 Purchased and Unlocked"), 1u);

    if (withConfiguration) {
      EXPECT_EQ(configs->toasts,
                (std::vector<std::string>{"Watch 2 more videosto unlock", "Watch 1 more videosto unlock",
                                          "Congratulations New Bull Unlocked!"}));
    }
    EXPECT_EQ(menu.game.app.engine().trace().count("toast"), 0u);
  }
}

TEST(WatchToUnlockWeapon, AVideoClosedEarlyOrNoAdControllerChangesNothing) {
  {
    OnHorseTwo menu;
    menu.game.app.sandboxes().ads().setRewardOutcome(velmora::RewardOutcome::Skip);
    menu.game.tapWorld(menu.button());
    menu.game.app.engine().runFor(menutest::kVideo);
    EXPECT_EQ(menu.watch().TotalViews, 3);
  }
  // Built without the setup callback, this menu has no ad controller, so the tap earns no reward
  // and the count stays at 3.
  MenuGame game;
  game.openSelection();
  game.browseForward();
  velmora::SceneObject& button = *game.screen().VideoBtns[1];
  game.tapWorld(button);
  game.app.engine().runFor(menutest::kVideo);
  EXPECT_EQ(button.getComponent<WatchToUnlockWeapon>()->TotalViews, 3);
}

TEST(WatchToUnlockWeapon, TheLastRewardUnlocksEveryFlaggedHorseAndTheHorseShown) {
  struct Case {
    int views;
    bool bull2, bull3;
    int shownHorse;
    std::vector<int> unlocked;
  };
  const Case cases[] = {
      {0, true, false, 1, {2}},       // a scene value of 0: the first reward unlocks
      {1, true, true, 4, {2, 3, 4}},  // CheckUnLock unlocks the horse shown, once per flag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownHorse);
    MenuGame game;
    game.openSelection();
    for (int horse = 1; horse < c.shownHorse; ++horse) {
      game.waitForArrows();
      game.browseForward();
    }
    ASSERT_EQ(HorseSelectionTween::horseIndex, c.shownHorse);
    // A watcher apart from the scene's own buttons, with no WatchText assigned, so CheckCount has
    // to manage without a label.
    auto& watch = game.app.engine().createObject("WatchButton").addComponent<WatchToUnlockWeapon>();
    watch.TotalViews = c.views;
    watch.Isbull2 = c.bull2;
    watch.Isbull3 = c.bull3;
    watch.CheckCount();
    // Reads horses 2 to 6, so an unlock that spills over to one outside the list fails too.
    for (int horse = 2; horse <= 6; ++horse) {
      const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), horse) != c.unlocked.end();
      EXPECT_EQ(game.prefs().getString(GameEnums::charUnlocked(horse)), expected ? "true" : "false") << horse;
    }
    const std::string shownLine = "Char " + std::to_string(c.shownHorse) + " Purchased and Unlocked";
    // Two flags with horse 4 on show log its line twice; with horse 1 on show, the single flag
    // logs no line for it.
    const size_t checkUnLocks = (c.bull2 ? 1u : 0u) + (c.bull3 ? 1u : 0u);
    EXPECT_EQ(game.logged(shownLine), c.shownHorse == 1 ? 0u : checkUnLocks);
  }
}

}  // namespace
