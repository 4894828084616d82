/*
 * Puts taps, swipes and a directly set index into a built selection scene, then reads back the
 * chosen index, the sizes and labels of the characters, the button's texture, the stored coins and
 * the current scene. A Selection writes the prefs first and opens the scene second, so the screen
 * starts from known coins and a known unlock level. The choice lives in the static
 * characterSelTween::index, which tests may set through choose and the screen changes on input.
 * Swipes and purchases run as tables, one row for each boundary.
 */
#include "OlderScreen.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "menus/characterSelTween.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/Renderer.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velmora::Vec3;

// Seven characters 3 apart with their stops, labels and the buttons in front of the
// camera; the portraits' group at x 0.
struct Selection : olderscreentest::OlderScreen {
  // The prefs have to be written before open, since the screen's first frame already shows the
  // coins. The unlock value is the highest index open to the player, not a count: 0 leaves just
  // the first character, 3 opens indices 0 to 3, and 6 opens all seven.
  explicit Selection(int coins = 0, int unlocked = 0) {
    app.prefs().setInt(GameEnums::Coins, coins);
    app.prefs().setInt(GameEnums::TotalUnlockedChars, unlocked);
    open("characterSelection", build);
  }
  // Names count from 1 while slots count from 0, so slot 2 holds Place3, Ch3, Price3 and Title3,
  // with its box at x 6. The four arrays must stay in step, because one index picks the character,
  // its stop and both of its labels.
  static void build(velmora::Engine& e) {
    velmora::SceneObject& view = camera(e, {0, 0, -10});
    auto& s = view.addComponent<characterSelTween>();
    for (int i = 0; i < characterSelTween::kCharacters; ++i) {
      const auto slot = static_cast<size_t>(i);
      const std::string n = std::to_string(i + 1);
      const float x = 3.0f * static_cast<float>(i);
      s.place[slot] = &e.createObject("Place" + n).transform();
      // The stops lie at z -13, behind the camera's own -10, so a test can tell whether a glide
      // takes over the stop's depth or just its x.
      s.place[slot]->setPosition({x, 0, -13});
      s.MainChars[slot] = &box(e, "Ch" + n, {x, 0, 0});
      s.priceArray[slot] = &e.createObject("Price" + n);
      s.titleArray[slot] = &e.createObject("Title" + n);
    }
    s.CharGroup = &e.createObject("CharGroup");
    // Handing the camera's transform to the buttons as their parent keeps them in the same place
    // of the view while the camera glides along the row.
    velmora::Transform* v = &view.transform();
    box(e, "playOrBuys", {0, -2.5f, 6}, v).addComponent<velmora::Renderer>();
    box(e, "home", {-4, 2.5f, 6}, v);
    box(e, "StoreButton", {4, 2.5f, 6}, v);
    box(e, "Nxt", {3, -2.5f, 6}, v);
    box(e, "Prev", {-3, -2.5f, 6}, v);
    s.home = &gui(e, "homeGUI", {0.01f, 0.88f, 0});
    e.createObject("TotalCoins").addComponent<velmora::GuiText>();
  }
  characterSelTween& screen() { return *characterSelTween::mee; }
  // Play and buy are told apart by nothing but the texture on the button, so tests compare this
  // pointer with playTexture or buyTexture.
  const velmora::Texture* shownTexture() {
    return e.find("playOrBuys")->getComponent<velmora::Renderer>()->material.mainTexture.get();
  }
  std::string coinsShown() { return e.find("TotalCoins")->getComponent<velmora::GuiText>()->text(); }
  // A swipe across the middle of the screen, to the left (towards smaller x) or right.
  void swipe(float dx, float dy = 0) { OlderScreen::swipe({960, 300}, {960 + dx, 300 + dy}); }
  // Sets the static index without any input and gives the screen one frame to notice. Straight
  // after this the tests read only the button's texture; sizes and labels are read after a tap or
  // a swipe.
  void choose(int character) {
    characterSelTween::index = character;
    e.step();
  }
  float scale(int i) { return e.find("Ch" + std::to_string(i + 1))->transform().localScale().x; }
  // A hidden label is inactive, so the lookup has to include inactive objects; an ordinary find
  // would miss the very labels this is asked about.
  bool labelled(int i) { return e.findIncludingInactive("Price" + std::to_string(i + 1))->activeSelf(); }
  float groupX() { return e.find("CharGroup")->transform().position().x; }
};

TEST(CharacterSelection, TheFirstFrameSetsUpTheScreen) {
  Selection s(1234);
  EXPECT_EQ(characterSelTween::index, 0);
  EXPECT_FLOAT_EQ(s.screen().speed, 5);
  EXPECT_EQ(s.coinsShown(), "1234");
  // Both numbers are ints, so the expected size is 106; the rest of 106.67 is dropped.
  EXPECT_EQ(s.e.find("TotalCoins")->getComponent<velmora::GuiText>()->fontSize, 1920 / 18);
  EXPECT_EQ(s.texture("homeGUI").pixelInset(), (velmora::Rect{0, 0, 192, 192}));
  EXPECT_EQ(s.shownTexture(), s.screen().playTexture.get()) << "character 1 is always the player's";
  EXPECT_FALSE(s.labelled(1));
}

// One row: the starting index, the swipe's offset and the index expected afterwards. The name
// becomes part of the test's name, so it must be unique in the table and hold no spaces or dashes.
struct SwipeCase {
  const char* name;
  int from;
  float dx, dy;
  int to;
};

class Swipes : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipes, ChooseTheNextOrThePreviousWithinTheRow) {
  const SwipeCase& c = GetParam();
  Selection s;
  s.choose(c.from);
  s.swipe(c.dx, c.dy);
  EXPECT_EQ(characterSelTween::index, c.to);
  // The choice stands at double size with its labels; the others do not.
  for (int i = 0; i < characterSelTween::kCharacters; ++i) {
    EXPECT_FLOAT_EQ(s.scale(i), i == c.to ? 2.0f : 1.0f) << i;
    EXPECT_EQ(s.labelled(i), i == c.to) << i;
  }
}

// The rows sit on either side of each limit. From 5 a left swipe still reaches 6, but from 6 it
// stays, so the row neither wraps nor stops one short. With 200 across, a slant of 90 still moves
// 2 to 3 while 120 leaves it at 2.
INSTANTIATE_TEST_SUITE_P(Cases, Swipes,
                         ::testing::Values(SwipeCase{"LeftGoesOn", 2, -200, 0, 3},
                                           SwipeCase{"RightGoesBack", 2, 200, 0, 1},
                                           SwipeCase{"LeftAtTheLastStays", 6, -200, 0, 6},
                                           SwipeCase{"LeftFromTheOneBeforeTheLast", 5, -200, 0, 6},
                                           SwipeCase{"RightAtTheFirstStays", 0, 200, 0, 0},
                                           SwipeCase{"ALittleSlantStillCounts", 2, -200, 90, 3},
                                           SwipeCase{"TooSteepDoesNot", 2, -200, 120, 2},
                                           SwipeCase{"TheShortestSwipeCounts", 2, -2, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterSelection, ATapChangesNothingButShowsTheChoiceAgain) {
  Selection s;
  s.choose(3);
  s.tap({960, 400});  // on nothing
  EXPECT_EQ(characterSelTween::index, 3);
  EXPECT_FLOAT_EQ(s.scale(3), 2);
  EXPECT_FLOAT_EQ(s.scale(0), 1);
  EXPECT_TRUE(s.labelled(3));
}

// Ch3 is slot 2, so the choice jumps from 0 to 2 without passing 1. A screen that shrank just the
// neighbours of the new choice would leave Ch1 at double size.
TEST(CharacterSelection, ATapOnACharacterChoosesItAndTheCameraGlidesThere) {
  Selection s;
  s.tapObject("Ch3");
  EXPECT_EQ(characterSelTween::index, 2);
  EXPECT_FLOAT_EQ(s.scale(2), 2);
  EXPECT_FLOAT_EQ(s.scale(0), 1) << "the last choice, two away, is shown small again";
  // Three seconds let the glide settle. Slot 2 stands at 3 * 2 = 6, so x must end there, while z
  // keeps the camera's -10.
  s.e.runFor(3);
  const Vec3 eye = s.e.mainCamera()->transform().position();
  EXPECT_NEAR(eye.x, 6, 1e-3f);
  EXPECT_NEAR(eye.z, -10, 1e-3f);
}

// The group's x is minus the click count as long as it starts from 0. Six presses of Nxt in all
// stop at 4, and five of Prev bring it back to 0 with one press to spare. The 0.2 s after each
// press lets the move finish before the next one.
TEST(CharacterSelection, NextAndPreviousScrollThePortraits) {
  Selection s;
  s.tapObject("Nxt");  // from x 0 the count starts again at 1
  s.e.runFor(0.2);
  EXPECT_EQ(s.screen().clickCount, 1);
  EXPECT_FLOAT_EQ(s.groupX(), -1);
  for (int i = 0; i < 5; ++i) {
    s.tapObject("Nxt");
    s.e.runFor(0.2);
  }
  EXPECT_EQ(s.screen().clickCount, 4) << "at most totallevels - 1 steps";
  EXPECT_FLOAT_EQ(s.groupX(), -4);
  s.tapObject("Prev");
  s.e.runFor(0.2);
  EXPECT_EQ(s.screen().clickCount, 3);
  EXPECT_FLOAT_EQ(s.groupX(), -3);
  for (int i = 0; i < 4; ++i) {
    s.tapObject("Prev");
    s.e.runFor(0.2);
  }
  EXPECT_EQ(s.screen().clickCount, 0);
  EXPECT_FLOAT_EQ(s.groupX(), 0);
}

// Count and position part here: the press is counted as 1 although the group stays at -300, so the
// count alone does not tell where a group is.
TEST(CharacterSelection, AGroupAtItsFarEndIsNotMoved) {
  Selection s;
  velmora::Transform& group = s.e.find("CharGroup")->transform();
  group.setPosition({-300, 0, 0});
  s.tapObject("Nxt");
  s.e.runFor(0.2);
  EXPECT_FLOAT_EQ(s.groupX(), -300);
  EXPECT_EQ(s.screen().clickCount, 1);
}

TEST(CharacterSelection, HomeAndTheStoreLeadAway) {
  struct Way {
    std::function<void(Selection&)> press;
    const char* scene;
  };
  for (const Way& w :
       {Way{[](Selection& s) { s.tapObject("home"); }, "Menu"}, Way{[](Selection& s) { s.tap("homeGUI"); }, "Menu"},
        Way{[](Selection& s) { s.tapObject("StoreButton"); }, "StorePage"}}) {
    Selection s;
    w.press(s);
    // The step lets the requested scene load happen before the scene's name is read.
    s.e.step();
    EXPECT_EQ(s.scene(), w.scene);
  }
}

// ---- play or buy ------------------------------------------------------------------------

TEST(CharacterSelection, AnUnlockedCharacterRidesWithItsTemplate) {
  for (int character : {0, 3, 6}) {
    SCOPED_TRACE(character);
    Selection s(50000, 6);
    s.choose(character);
    EXPECT_EQ(s.shownTexture(), s.screen().playTexture.get());
    s.tapObject("playOrBuys");
    // Player names also count from 1, so index 3 gives Player4. This and the level name are read
    // before the step, as the press sets them at once, while the loading scene is read after it.
    EXPECT_EQ(characterSelTween::charSelected, "Player" + std::to_string(character + 1));
    EXPECT_EQ(SceneFlow::levelName, "Game");
    s.e.step();
    EXPECT_EQ(s.scene(), "LoadingScene");
    EXPECT_EQ(s.app.prefs().getInt(GameEnums::Coins), 50000) << "playing costs nothing";
  }
}

// A row leaves out the price, which the test takes from kPrices, so the expected balance follows
// the table the screen itself publishes.
struct BuyCase {
  const char* name;
  int character;  // index
  int coins;
  int unlockedBefore;
  bool bought;
  int unlockedAfter;
};

class Buying : public ::testing::TestWithParam<BuyCase> {};

TEST_P(Buying, TakesThePriceOnceWhenTheCoinsCoverIt) {
  const BuyCase& c = GetParam();
  Selection s(c.coins, c.unlockedBefore);
  s.choose(c.character);
  EXPECT_EQ(s.shownTexture(), s.screen().buyTexture.get());
  s.tapObject("playOrBuys");
  s.e.step();
  const int price = characterSelTween::kPrices[static_cast<size_t>(c.character)];
  EXPECT_EQ(s.app.prefs().getInt(GameEnums::Coins), c.bought ? c.coins - price : c.coins);
  EXPECT_EQ(s.app.prefs().getInt(GameEnums::TotalUnlockedChars), c.unlockedAfter);
  EXPECT_EQ(s.coinsShown(), std::to_string(s.app.prefs().getInt(GameEnums::Coins)));
  EXPECT_EQ(s.shownTexture(), c.bought ? s.screen().playTexture.get() : s.screen().buyTexture.get());
  EXPECT_EQ(s.scene(), "characterSelection") << "a purchase does not ride yet";
  EXPECT_EQ(characterSelTween::charSelected, "");
  // A refused purchase ends here, as the character is still locked and there is no ride to check.
  if (!c.bought) return;
  // The second press rides, and takes nothing more.
  s.tapObject("playOrBuys");
  EXPECT_EQ(characterSelTween::charSelected, "Player" + std::to_string(c.character + 1));
  EXPECT_EQ(s.app.prefs().getInt(GameEnums::Coins), c.coins - price);
}

// Index 1 is bought with 10000 and refused with 9999; index 6 likewise turns on 300000. The last
// row buys index 4 while just index 1 is open: the level goes from 1 to 4, which opens 2 and 3 as
// well for the one price.
INSTANTIATE_TEST_SUITE_P(Cases, Buying,
                         ::testing::Values(BuyCase{"JustEnough", 1, 10000, 0, true, 1},
                                           BuyCase{"OneCoinShort", 1, 9999, 0, false, 0},
                                           BuyCase{"LastCharacterJustEnough", 6, 300000, 5, true, 6},
                                           BuyCase{"LastCharacterOneShort", 6, 299999, 5, false, 5},
                                           BuyCase{"BeyondTheNextUnlocksThoseBefore", 4, 150000, 1, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterSelection, TheLockFollowsTheUnlockLevel) {
  // With no coins at all, the button can follow only the unlock level: indices 0 to 3 show play, 4
  // to 6 show buy.
  Selection s(0, 3);
  for (int character = 0; character < characterSelTween::kCharacters; ++character) {
    s.choose(character);
    EXPECT_EQ(s.shownTexture(), character <= 3 ? s.screen().playTexture.get() : s.screen().buyTexture.get())
        << character;
  }
}

}  // namespace
