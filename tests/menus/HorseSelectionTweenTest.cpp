/*
 * Plays the horse menu by script, with clicks, held presses and stretches of engine time, and then
 * checks coordinates, alphas, labels, stored entries and trace events. Each test builds its own
 * MenuGame, and those that need a saved game or another screen size pass a callback that sets it
 * up before the first frame. From there a test opens the selection board, browses with the arrows
 * and waits out their 3 s lock between steps, since a press during the lock is dropped. Run
 * lengths are tied to the animation times: a position is compared after its movement has come to
 * rest, or just before a known delay ends.
 */
#include "menus/HorseSelectionTween.h"

#include "support/AllocationCounter.h"

#include "MenuGame.h"
#include "core/GameEnums.h"
#include "menus/Loading.h"
#include "menus/characterSelTween.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/GuiText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using menutest::MenuGame;
using velmora::Vec2;
using velmora::Vec3;

// Clear of every button of every board.
constexpr Vec2 kNowhere{1900, 1070};
// From a step's release to the shown horse at rest (camera and card), after the check of
// its running animators.
constexpr double kBrowseRest = 2.0;

// Positions are fractions of the screen, so the tolerance of 1e-5 is about 0.02 pixel on a width
// of 1920. Depth is not compared.
void expectAt(MenuGame& game, std::string_view name, float x, float y) {
  const Vec3 p = game.gui(name).sceneObject().transform().position();
  EXPECT_NEAR(p.x, x, 1e-5f) << name;
  EXPECT_NEAR(p.y, y, 1e-5f) << name;
}

// World coordinates in these tests reach 410, where neighbouring floats lie about 3e-5 apart, so
// the tolerance is wider than the one for screen fractions.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The lookup has to include inactive objects, because a hidden one is just what the callers ask
// about. The name must exist in the scene, as the result is used without a null test.
bool active(MenuGame& game, std::string_view name) {
  return game.app.engine().findIncludingInactive(name)->activeSelf();
}

// The screen component sits on the camera's own object, so that object's position is where the
// view stands.
Vec3 camera(MenuGame& game) { return game.screen().sceneObject().transform().position(); }

// ---- first frame ------------------------------------------------------------------------------

TEST(HorseSelectionTween, AFirstLaunchCreatesTheEntriesAndShowsNoCoins) {
  MenuGame game;
  velmora::PrefsStore& prefs = game.prefs();
  for (int horse = 2; horse <= 6; ++horse) EXPECT_EQ(prefs.getString(GameEnums::charUnlocked(horse)), "false");
  // Horse 7 gets no entry at launch, although it counts for the unlock-all button.
  EXPECT_FALSE(prefs.hasKey(GameEnums::Char7Unlocked));
  for (std::string_view key : {GameEnums::totalCoinsNSR, GameEnums::bestDistanceNSR}) {
    // The fallback of -1 comes back because the stored zero is text. An integer entry would have
    // given 0, so this pins the type as well as the value.
    EXPECT_EQ(prefs.getString(key), "0") << key;
    EXPECT_EQ(prefs.getInt(key, -1), -1) << key << " is a text entry";
  }
  EXPECT_EQ(prefs.getInt(GameEnums::keysNumber), 3);

  // Horse 1 shows its tag too, although it can be ridden without being bought.
  for (int horse = 1; horse <= 6; ++horse) EXPECT_TRUE(active(game, "CharCost" + std::to_string(horse)));
  EXPECT_TRUE(active(game, "BuyHorses"));
  const velmora::GuiText& label = *game.screen().CoinsText_HS;
  EXPECT_EQ(label.text(), "0");
  // Integer division: 1920 / 50 gives a font size of 38.
  EXPECT_EQ(label.fontSize, 1920 / 50);
  EXPECT_EQ(HorseSelectionTween::horseIndex, 1);
  EXPECT_EQ(HorseSelectionTween::Inst.get(), &game.screen());
}

TEST(HorseSelectionTween, EntriesOfAnEarlierLaunchAreKeptAndUnlockedHorsesLoseTheirTags) {
  MenuGame game([](velmora::App& app) {
    // The balance is stored as an integer here, while a first launch writes it as text. The label
    // has to show either kind.
    app.prefs().setInt(GameEnums::totalCoinsNSR, 777);
    app.prefs().setInt(GameEnums::keysNumber, 1);
    app.prefs().setString(GameEnums::Char3Unlocked, "true");
  });
  EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), 777);
  EXPECT_EQ(game.prefs().getInt(GameEnums::keysNumber), 1);
  EXPECT_EQ(game.screen().CoinsText_HS->text(), "777");
  for (int horse = 1; horse <= 6; ++horse)
    EXPECT_EQ(active(game, "CharCost" + std::to_string(horse)), horse != 3) << horse;

  // The label follows the balance every frame.
  game.prefs().setInt(GameEnums::totalCoinsNSR, 1234);
  // One frame is enough, since the label is refreshed from the stored balance and not by the
  // purchase code alone.
  game.app.engine().step();
  EXPECT_EQ(game.screen().CoinsText_HS->text(), "1234");
}

// Both cases unlock horses 2 to 6, so horse 7 alone decides whether the button stays.
TEST(HorseSelectionTween, TheUnlockAllButtonGoesOnlyWhenHorsesTwoToSevenAreAllUnlocked) {
  struct Case {
    bool horse7;
    bool buttonShown;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    MenuGame game([&](velmora::App& app) {
      for (int horse = 2; horse <= 6; ++horse) app.prefs().setString(GameEnums::charUnlocked(horse), "true");
      if (c.horse7) app.prefs().setString(GameEnums::Char7Unlocked, "true");
    });
    EXPECT_EQ(active(game, "BuyHorses"), c.buttonShown) << c.horse7;
    // A hidden button is not bought from.
    game.click("BuyHorses");
    // The log line stands for the button's action: one entry if the click reached it, none if the
    // button was hidden.
    EXPECT_EQ(game.logged("BuyHorses"), c.buttonShown ? 1u : 0u);
  }
}

TEST(HorseSelectionTween, TheFirstFrameSizesTheScreenFromItsWidth) {
  MenuGame game([](velmora::App& app) { app.engine().screen().setSize(960, 600); });
  // Width-referenced: the authored 500 x 250 play button at half the design width.
  const velmora::Rect play = game.gui("Menuplay").pixelInset();
  // 960 is half of 1920, so the height halves as well. Scaling it by the screen's height instead,
  // 600 of 1080, would give about 139.
  EXPECT_FLOAT_EQ(play.width, 250);
  EXPECT_FLOAT_EQ(play.height, 125);
  // Page-referenced: tags and the coin icon stretch with both sides of the screen.
  EXPECT_FLOAT_EQ(game.gui("CharCost2").pixelInset().width, 316.0f / 1280 * 960);
  // Both sides scale by 0.75 on this screen: 316 x 64 becomes 237 x 48.
  EXPECT_FLOAT_EQ(game.gui("CharCost2").pixelInset().height, 64.0f / 800 * 600);
  EXPECT_FLOAT_EQ(game.gui("CoinsTexture").pixelInset().width, 236.0f / 1280 * 960);
  // The previous arrow starts fading at once: 0.1 s, then over 4 s down to 0.1.
  game.app.engine().runFor(4.2);
  EXPECT_NEAR(game.gui("previous").color.a, 0.1f, 1e-5f);
}

TEST(HorseSelectionTween, TheFirstAutomaticSignInIsTriedOnceEver) {
  MenuGame game;
  game.app.engine().runFor(0.6);
  auto authenticateCalls = [&] {
    size_t n = 0;
    // The key is looked for first because reading a missing key from a const json value is not
    // allowed, and an event may come without a "call".
    for (const auto& e : game.app.engine().trace().eventsOf("games"))
      if (e.contains("call") && e["call"] == "authenticate") ++n;
    return n;
  };
  EXPECT_EQ(authenticateCalls(), 1u);
  EXPECT_EQ(game.prefs().getInt("PlayingForFirstTime"), 1);
  EXPECT_EQ(game.logged("Calling Menu Run Action"), 1u);
  // Opens the menu again over the same stored entries. The trace still holds the first attempt, so
  // a count that stays at 1 means that no second one was made.
  game.open();
  game.app.engine().runFor(0.6);
  EXPECT_EQ(authenticateCalls(), 1u);
}

// ---- buying with coins -----------------------------------------------------------------------

TEST(HorseSelectionTween, HorseTwoIsBoughtWithExactlyItsPriceAndNotWithACoinLess) {
  struct Case {
    int coins;
    bool bought;
  };
  // The pair sits on both sides of the price of 10000: the exact sum is spent down to 0, and 9999
  // is left whole with the horse still locked.
  for (const Case c : {Case{10000, true}, Case{9999, false}}) {
    MenuGame game([&](velmora::App& app) { app.prefs().setInt(GameEnums::totalCoinsNSR, c.coins); });
    game.openSelection();
    game.browseForward();
    ASSERT_EQ(HorseSelectionTween::horseIndex, 2);
    // The ride button's alpha tells whether the shown horse can be ridden: 0.2 while it is locked,
    // 0.5 once it is bought.
    EXPECT_FLOAT_EQ(game.screen().Selectionplay->color.a, 0.2f);
    game.click("CharCost2");
    SCOPED_TRACE(c.coins);
    EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), c.bought ? 0 : c.coins);
    EXPECT_EQ(game.prefs().getString(GameEnums::Char2Unlocked), c.bought ? "true" : "false");
    EXPECT_EQ(active(game, "CharCost2"), !c.bought);
    EXPECT_EQ(game.screen().CoinsText_HS->text(), std::to_string(c.bought ? 0 : c.coins));
    EXPECT_FLOAT_EQ(game.screen().Selectionplay->color.a, c.bought ? 0.5f : 0.2f);
    EXPECT_EQ(game.logged("Char 2 Purchased and Unlocked"), c.bought ? 1u : 0u);
  }
}

TEST(HorseSelectionTween, AHorseUnlockedWhileTheScreenIsOpenIsNeverPaidForAgain) {
  // Five times the price of horse 2, so an unchanged balance cannot come from a lack of coins.
  MenuGame game([](velmora::App& app) { app.prefs().setInt(GameEnums::totalCoinsNSR, 50000); });
  game.openSelection();
  game.browseForward();
  // An unlock-all grant lands while the tags still show.
  game.prefs().setString(GameEnums::Char2Unlocked, "true");
  game.click("CharCost2");
  EXPECT_EQ(game.prefs().getInt(GameEnums::totalCoinsNSR), 50000);
  // The click brings the stale tag up to date even though nothing was bought.
  EXPECT_FALSE(active(game, "CharCost2"));
}

// ---- browsing ----------------------------------------------------------------------------------

TEST(HorseSelectionTween, BrowsingWalksTheCameraAlongTheHorsesAndStopsAtBothEnds) {
  MenuGame game;
  game.openSelection();
  game.app.engine().runFor(0.5);
  expectNear(camera(game), {25, -6, -13});

  // Back from horse 1: nothing but the fade, and the arrows lock for 3 s.
  game.click("previous");
  EXPECT_EQ(HorseSelectionTween::horseIndex, 1);
  // makeHorseRun is false while the arrows are locked and turns true again when they accept a
  // press.
  EXPECT_FALSE(game.screen().makeHorseRun);
  game.click("next");
  EXPECT_EQ(HorseSelectionTween::horseIndex, 1) << "a press within 3 s is ignored";
  // The lock began with the press on previous. Two seconds pass here, and the helper waits for
  // what is left of the three.
  game.app.engine().runFor(2.0);
  game.waitForArrows();
  EXPECT_FLOAT_EQ(game.gui("next").color.a, 1);  // faded up by the press on previous

  // Resting places for horses 2 to 6, so horse h is at index h - 2: horse 4 reads index 2, {47,
  // -6, 250}. The place of horse 1 was checked above.
  const Vec3 stops[] = {{36, -6, 91}, {42, -6, 172}, {47, -6, 250}, {51, -6, 330}, {56, -6, 410}};
  for (int horse = 2; horse <= 6; ++horse) {
    game.click("next");
    EXPECT_EQ(HorseSelectionTween::horseIndex, horse);
    // A step sets both horses running, the one coming in and the one left behind. The new one's
    // flag drops again within 0.15 s, well before the camera arrives.
    EXPECT_TRUE(game.screen().horseAnimator(horse)->getBool("run"));
    EXPECT_TRUE(game.screen().horseAnimator(horse - 1)->getBool("run"));
    game.app.engine().runFor(0.15);
    EXPECT_FALSE(game.screen().horseAnimator(horse)->getBool("run"));
    game.app.engine().runFor(kBrowseRest);
    expectNear(camera(game), stops[horse - 2]);
    expectAt(game, "Horse" + std::to_string(horse) + "GUI", 0.5632548f, 0.5786686f);
    // An x above 1 lies past the right edge, so the card of the horse left behind has gone out of
    // view. Its tag is parked further out, at 1.5.
    expectAt(game, "Horse" + std::to_string(horse - 1) + "GUI", 1.07f, 0.5786686f);
    EXPECT_NEAR(game.gui("CharCost" + std::to_string(horse)).sceneObject().transform().position().x, 0.4f, 1e-5f);
    EXPECT_NEAR(game.gui("CharCost" + std::to_string(horse - 1)).sceneObject().transform().position().x, 1.5f, 1e-5f);
    game.waitForArrows();
  }
  // With the last horse shown, the next arrow has faded to 0.1 as a sign that the row ends here.
  EXPECT_NEAR(game.gui("next").color.a, 0.1f, 1e-5f);

  // Forward from horse 6: the index and the camera stay, the arrows lock again.
  game.click("next");
  EXPECT_EQ(HorseSelectionTween::horseIndex, 6);
  EXPECT_FALSE(game.screen().makeHorseRun);
  // Split in two: after 2.1 s the camera would have moved if it were going to, and the further 1.0
  // s carries the clock past the 3 s lock.
  game.app.engine().runFor(2.1);
  expectNear(camera(game), {56, -6, 410});
  game.app.engine().runFor(1.0);
  EXPECT_TRUE(game.screen().makeHorseRun);
}

// ---- the watch-to-unlock button ----------------------------------------------------------------

TEST(HorseSelectionTween, OnlyHorseTwosWatchButtonIsOfferedAndOnlyWhileItIsLocked) {
  MenuGame game;
  // Gives horse numbers counted from 1, while VideoBtns is indexed from 0.
  auto shownButtons = [&] {
    std::vector<int> shown;
    for (int horse = 1; horse <= 6; ++horse)
      if (game.screen().VideoBtns[static_cast<size_t>(horse - 1)]->activeSelf()) shown.push_back(horse);
    return shown;
  };
  game.openSelection();
  EXPECT_EQ(shownButtons(), std::vector<int>{});
  game.browseForward();
  EXPECT_EQ(shownButtons(), std::vector<int>{2});
  game.prefs().setString(GameEnums::Char2Unlocked, "true");
  game.app.engine().step();
  EXPECT_EQ(shownButtons(), std::vector<int>{});
  // Locking the horse again brings the button back, so its state follows the entry from frame to
  // frame and is not settled when the board opens.
  game.prefs().setString(GameEnums::Char2Unlocked, "false");
  game.app.engine().step();
  EXPECT_EQ(shownButtons(), std::vector<int>{2});
  game.waitForArrows();
  // Horse 3 is locked too but has no watch button, so the list must be empty again.
  game.browseForward();
  EXPECT_EQ(shownButtons(), std::vector<int>{});
}

// ---- riding ------------------------------------------------------------------------------------

TEST(HorseSelectionTween, TheRideButtonIgnoresALockedHorse) {
  MenuGame game;
  game.openSelection();
  game.browseForward();
  game.click("Selectionplay");
  // An extra frame, so that a scene load asked for by the click would have happened before the
  // check.
  game.app.engine().step();
  EXPECT_EQ(game.app.engine().scenes().activeSceneName(), SceneNames::HorseSelection);
  EXPECT_EQ(characterSelTween::charSelected, "");
}

TEST(HorseSelectionTween, RidingHandsTheTemplateOverAndLeavesThroughTheLoadingScene) {
  struct Case {
    int horse;
    bool deleteEntry;  // a horse whose entry is missing counts as ridable
    std::string_view template_;
  };
  for (const Case c : {Case{1, false, "Player1"}, Case{2, true, "Player2"}}) {
    MenuGame game;
    // Deleted after construction, because the first frame creates missing entries and would write
    // "false" again.
    if (c.deleteEntry) game.prefs().deleteKey(GameEnums::charUnlocked(c.horse));
    game.openSelection();
    // Browses horse - 1 times: not at all for horse 1, once for horse 2.
    for (int i = 1; i < c.horse; ++i) game.browseForward();
    game.click("Selectionplay");
    SCOPED_TRACE(c.horse);
    EXPECT_EQ(characterSelTween::charSelected, c.template_);
    EXPECT_EQ(Loading::levelName, SceneNames::Game);
    EXPECT_EQ(game.app.engine().scenes().activeSceneName(), SceneNames::LoadingScene);
    EXPECT_EQ(game.logged("Player 1 Selected"), c.horse == 1 ? 1u : 0u);
  }
}

TEST(HorseSelectionTween, TheBoardReopensOnHorseOneWithRidingAllowed) {
  MenuGame game;
  game.openSelection();
  game.browseForward();
  // Makes sure that a locked horse was showing on leaving. Without that, the ride at the end would
  // prove nothing about the reset.
  ASSERT_FLOAT_EQ(game.screen().Selectionplay->color.a, 0.2f);
  game.click("SelectionHome");
  EXPECT_EQ(HorseSelectionTween::horseIndex, 1);
  // Leaves time for the menu board to return, because its play button has to be in place before it
  // can be clicked.
  game.app.engine().runFor(2.6);
  game.click("Menuplay");
  game.app.engine().runFor(menutest::kSelectionBoardIn);
  game.click("Selectionplay");
  EXPECT_EQ(characterSelTween::charSelected, "Player1");
}

// ---- press feedback ----------------------------------------------------------------------------

TEST(HorseSelectionTween, AReleaseAnywhereUndoesThePressFeedback) {
  MenuGame game;
  game.app.engine().runFor(menutest::kMenuBoardIn);

  struct Case {
    std::string_view button;
    Vec2 pressed;
    std::string_view clickClip;  // empty: no click sound
  };
  // The play button shrinks and clicks, while the coin pack shrinks less and stays silent.
  // Together they show that the release undoes the scaling whichever button was pressed.
  for (const Case c : {Case{"Menuplay", {-0.05f, -0.08f}, "playButton"}, Case{"BuyCoinsPack1", {-0.02f, -0.03f}, ""}}) {
    SCOPED_TRACE(c.button);
    // Drops the sounds of the previous case, so the list below holds this press alone.
    game.app.engine().trace().clearMemory();
    game.app.engine().input().script().press(game.gui(c.button).screenRect().center());
    game.app.engine().runFor(0.15);
    const Vec2 pressed = game.gui(c.button).scaleOffset();
    EXPECT_NEAR(pressed.x, c.pressed.x, 1e-5f);
    EXPECT_NEAR(pressed.y, c.pressed.y, 1e-5f);
    std::vector<std::string> clicks;
    for (const auto& e : game.app.engine().trace().eventsOf("sound"))
      if (e["source"] == "BGSoundManager" && e["mode"] == "play") clicks.push_back(e["clip"].get<std::string>());
    EXPECT_EQ(clicks,
              c.clickClip.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.clickClip)});

    game.app.engine().input().script().release(kNowhere);
    game.app.engine().runFor(0.15);
    // Compared exactly: the offset has to end at zero, or small remainders would add up over
    // repeated presses.
    EXPECT_EQ(game.gui(c.button).scaleOffset(), Vec2(0, 0));
  }
  // Neither release was on its button: no board moved, nothing was bought.
  expectAt(game, "selectHorseBoard", 0.1832552f, 0.99f);
  // The memory was last cleared before the press on the coin pack, so this count covers the one
  // button here that could have started a purchase.
  EXPECT_EQ(game.app.engine().trace().count("billing"), 0u);
}

TEST(HorseSelectionTween, APressOnPlayAlreadyTurnsTheCameraAndPlaysTheSelectionSound) {
  MenuGame game;
  game.app.engine().runFor(menutest::kMenuBoardIn);
  // Held down without a release, so whatever follows comes from the press alone.
  game.app.engine().input().script().press(game.gui("Menuplay").screenRect().center());
  game.app.engine().runFor(3.1);
  // The same place where the camera stands for horse 1 once the selection board is open.
  expectNear(camera(game), {25, -6, -13});
  bool bullSelection = false;
  for (const auto& e : game.app.engine().trace().eventsOf("sound"))
    if (e["clip"] == "BullSelection" && e["source"] == "Main Camera") bullSelection = true;
  EXPECT_TRUE(bullSelection);
}

// ---- boards ------------------------------------------------------------------------------------

TEST(HorseSelectionTween, TheMenuBoardComesToRestAtItsPositions) {
  MenuGame game;
  game.app.engine().runFor(0.15);
  expectAt(game, "horseTitle", 0.25f, 2);  // the first entry waits 0.2 s
  // 1.6 s in all since the start, enough for the 0.2 s wait and the slide into place.
  game.app.engine().runFor(1.45);
  expectAt(game, "horseTitle", 0.35f, 0.53f);
  expectAt(game, "MenuSetting", 0.245f, 0.05f);
  expectAt(game, "Menuplay", 0.40000018f, 0.2100002f);
}

TEST(HorseSelectionTween, TheSelectionBoardComesInOnHorseOneAndGoesOutHome) {
  MenuGame game;
  game.openSelection();
  expectAt(game, "selectHorseBoard", 0.1832552f, 0.7786674f);
  expectAt(game, "Horse1GUI", 0.5632548f, 0.5786686f);
  expectAt(game, "Horse2GUI", 1.07f, 0.5786686f);
  expectAt(game, "next", 0.9012551f, 0.27f);
  expectAt(game, "previous", 0.01866913f, 0.27f);
  expectAt(game, "Selectionplay", 0.31f, 0.1f);
  expectAt(game, "SelectionHome", 0.11f, 0.02000046f);
  EXPECT_NEAR(game.gui("CoinsTexture").sceneObject().transform().position().x, 0.81f, 1e-5f);
  EXPECT_NEAR(game.gui("CharCost1").sceneObject().transform().position().x, 0.4f, 1e-5f);
  EXPECT_NEAR(game.gui("CharCost2").sceneObject().transform().position().x, 1.5f, 1e-5f);
  // The menu's play button has gone below the screen, where y is negative, so the two boards do
  // not overlap.
  expectAt(game, "Menuplay", 0.2f, -0.7f);
  EXPECT_TRUE(game.screen().WatchVideoToAddCoins->activeSelf());
  EXPECT_FALSE(game.screen().UnloclAllBulls->activeSelf());
  EXPECT_FALSE(game.screen().NoAds->activeSelf());
  EXPECT_EQ(game.logged("Calling Level Complete Run Action"), 1u);

  game.click("SelectionHome");
  game.app.engine().runFor(3.1);
  expectAt(game, "selectHorseBoard", 0.1832552f, 0.99f);
  expectAt(game, "Horse1GUI", 1.07f, 0.5786686f);
  expectAt(game, "next", 0.9012551f, -0.13f);
  expectAt(game, "previous", -0.13f, -0.13f);
  expectAt(game, "Selectionplay", 0.44f, -0.49f);
  expectAt(game, "SelectionHome", 0.599f, -0.49f);
  EXPECT_NEAR(game.gui("CoinsTexture").sceneObject().transform().position().x, -1, 1e-5f);
  EXPECT_FALSE(game.screen().WatchVideoToAddCoins->activeSelf());
  // The menu has its own camera place, further back than horse 1 at z -13.
  expectNear(camera(game), {26.55f, -6, -23.21f});
  expectAt(game, "Menuplay", 0.40000018f, 0.2100002f);
}

TEST(HorseSelectionTween, TheSettingsBoardComesInAndTheMenuReturnsLater) {
  MenuGame game;
  game.app.engine().runFor(menutest::kMenuBoardIn);
  game.click("MenuSetting");
  game.app.engine().runFor(2.5);
  expectAt(game, "SettingsBoard", 0.19f, 0.05000114f);
  expectAt(game, "SettingsHome", 0.2599998f, 0.17000046f);
  expectAt(game, "soundOn", 0.5999999f, 0.17000046f);
  expectAt(game, "horseTitle", 0.25f, 2);

  game.click("SettingsHome");
  // Stops 0.1 s short of the title's wait, so the title must still be above the screen, at y 2.
  game.app.engine().runFor(1.1);
  expectAt(game, "horseTitle", 0.25f, 2);  // on a return the title waits 1.2 s
  game.app.engine().runFor(1.5);
  expectAt(game, "horseTitle", 0.35f, 0.53f);
  expectAt(game, "SettingsBoard", 0.19f, 1.1f);
  expectAt(game, "SettingsHome", 0.2599998f, -0.33f);
  expectAt(game, "soundOn", 0.5999999f, -0.33f);
}

// ---- cost --------------------------------------------------------------------------------------

TEST(HorseSelectionTween, ASteadyFrameOfTheSelectionBoardAllocatesNothing) {
  MenuGame game;
  game.openSelection();
  game.browseForward();  // horse 2 shown, its watch button up
  // Longer than the 3 s arrow lock, so the tweens and timers of the last step are over before
  // counting starts.
  game.app.engine().runFor(3.5);
  velmora::testing::AllocationCounter counter;
  // Many frames instead of one, so that an allocation made only now and then is caught as well.
  game.app.engine().runFrames(120);
  EXPECT_EQ(counter.count(), 0u);
  // Confirms that the measured frames included the watch button's work for horse 2, which sits at
  // index 1.
  EXPECT_TRUE(game.screen().VideoBtns[1]->activeSelf());
}

}  // namespace
