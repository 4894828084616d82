/*
 * Tests buttons with separate press and release stages and a shrinking feedback. ButtonsScreen
 * runs both stages from its update, in either order, with the scripted pointer; a hit row plays
 * its click sound, runs its callbacks and starts a tween on the texture's scale offset. Sounds and
 * callbacks write to one journal, so its order shows the order of the calls. The journal is ready
 * after one step, while the scale needs a tenth of a second of frames, which is why tests step
 * first and then run on.
 */
#include "core/PressReleaseButtons.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// A screen that runs its buttons from its frame step, the press stage first (as the run
// does) or the release stage first (as the menu does).
class ButtonsScreen : public Component {
 public:
  PressReleaseButtons buttons;
  // Matters when press and release fall in the same frame: the stage that runs last starts the
  // last tween and so decides the scale that remains.
  bool releaseFirst = false;
  void update() override {
    const Vec2 p = engine().input().pointerPosition();
    if (releaseFirst) buttons.releaseStage(p);
    buttons.pressStage(p);
    if (!releaseFirst) buttons.releaseStage(p);
  }
};

struct PressReleaseButtonsTest : ::testing::Test {
  Engine e;  // 1920 x 1080
  ButtonsScreen& screen = e.createObject("LoopTrack").addComponent<ButtonsScreen>();
  std::vector<std::string> journal;
  bool boardUp = true;

  GuiTexture& texture(const char* name, Vec2 anchor) {
    SceneObject& o = e.createObject(name);
    o.transform().setPosition({anchor.x, anchor.y, 0});
    // Zero scale leaves the 200 x 100 inset as the whole size, which the pixel ranges below count
    // on.
    o.transform().setLocalScale({0, 0, 1});
    GuiTexture& t = o.addComponent<GuiTexture>();
    t.setPixelInset({0, 0, 200, 100});
    return t;
  }

  // Home: x 192..392; Reset: x 960..1160; Other overlaps Home at x 326.4..392. All at y
  // 108..208; pressed, Home shrinks to x 211.2..372.8, y 124.2..191.8.
  GuiTexture& home = texture("TryAgainHome", {0.1f, 0.1f});
  GuiTexture& reset = texture("TryAgainReset", {0.5f, 0.1f});
  GuiTexture& other = texture("TryAgainMore", {0.17f, 0.1f});

  // Takes the text by value and copies it into the closure, because the callback runs long after
  // the argument is gone.
  std::function<void()> note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }
  // Not part of the set-up, so a test can leave the screen without rows and use a button list of
  // its own.
  void addRows() {
    screen.buttons.setClickSound([this](int sound) { journal.push_back("sound " + std::to_string(sound)); });
    // The rows differ on purpose: Home has everything, Reset has no press action and the larger
    // shrink, and Other has neither condition nor feedback, so it makes no sound.
    screen.buttons
        .add({.texture = &home,
              .condition = [this] { return boardUp; },
              .onPress = note("home down"),
              .onRelease = note("home up"),
              .feedback = PressFeedback{.clickSound = 1}})
        .add({.texture = &reset,
              .condition = [this] { return boardUp; },
              .onRelease = note("reset up"),
              .feedback = PressFeedback{.clickSound = 0, .scale = PressFeedback::kLargeScale}})
        .add({.texture = &other, .onPress = note("more down"), .onRelease = note("more up")});
  }
  Vec2 scaleOf(const GuiTexture& t) const { return t.scaleOffset(); }
};

// Left of 326.4, where Other begins, so this point hits Home alone; the x of 350 further down hits
// both.
constexpr Vec2 kOnHome{260, 150};
constexpr Vec2 kOnReset{1000, 150};
constexpr Vec2 kOnHomeAndOther{350, 150};
constexpr Vec2 kNowhere{1500, 900};

TEST_F(PressReleaseButtonsTest, PressOnOneReleaseOnAnotherActsOnTheSecondAndShowsFeedbackOnTheFirst) {
  addRows();
  e.input().script().press(kOnHome);
  e.step();
  // The sound comes before the press action.
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 1", "home down"}));
  // Long enough for the feedback tween to reach its end, so the scale can be compared exactly.
  e.runFor(0.1);
  EXPECT_EQ(scaleOf(home), PressFeedback::kScale);
  EXPECT_EQ(scaleOf(reset), Vec2(0, 0));
  journal.clear();
  e.input().script().release(kOnReset);
  e.step();
  // The release looks at where the pointer is now, not where it went down: Reset acts without
  // having been pressed, and Home stays silent.
  EXPECT_EQ(journal, (std::vector<std::string>{"reset up"}));
  e.runFor(0.1);
  // Home gets its size back although the release was elsewhere; otherwise it would stay shrunk.
  EXPECT_EQ(scaleOf(home), Vec2(0, 0));
  EXPECT_EQ(scaleOf(reset), Vec2(0, 0));
}

TEST_F(PressReleaseButtonsTest, FeedbackTweensTheScaleOffsetOverATenthWithEaseOutQuint) {
  addRows();
  e.input().script().press(kOnReset);
  e.runFrames(4);  // the press frame plus three: 0.05 s of the tween
  // Three frames are 0.05 s, half of the tenth, and the ease there gives 1 - 0.5^5 = 0.96875. The
  // shrink is nearly complete by mid-tween, which a linear tween would fail.
  const float share = applyEase(EaseType::EaseOutQuint, 0.5f);
  EXPECT_NEAR(scaleOf(reset).x, PressFeedback::kLargeScale.x * share, 1e-4);
  EXPECT_NEAR(scaleOf(reset).y, PressFeedback::kLargeScale.y * share, 1e-4);
  // Six frames after the press frame make the full 0.1 s.
  e.runFrames(3);
  EXPECT_EQ(scaleOf(reset), PressFeedback::kLargeScale);
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 0"}));
  // Released outside: no action, but the feedback is undone.
  e.input().script().release(kNowhere);
  e.runFor(0.2);
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 0"}));
  EXPECT_EQ(scaleOf(reset), Vec2(0, 0));
}

TEST_F(PressReleaseButtonsTest, APressAndReleaseInOneFrameRunBothStagesInTheScreensOrder) {
  addRows();
  // Both pointer edges fall in the next step, so one update has to serve both stages.
  e.input().script().tap(kOnHome);
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 1", "home down", "home up"}));
  e.runFor(0.2);
  EXPECT_EQ(scaleOf(home), Vec2(0, 0));  // the release's tween replaced the press's

  // Release first, as the menu runs them: the press feedback comes last and stays.
  journal.clear();
  screen.releaseFirst = true;
  e.input().script().tap(kOnHome);
  e.step();
  // The release stage needs no earlier press to act, so "home up" is written before the press is
  // handled.
  EXPECT_EQ(journal, (std::vector<std::string>{"home up", "sound 1", "home down"}));
  e.runFor(0.2);
  EXPECT_EQ(scaleOf(home), PressFeedback::kScale);
}

TEST_F(PressReleaseButtonsTest, OverlappingButtonsBothAct) {
  addRows();
  e.input().script().tap(kOnHomeAndOther);
  e.step();
  // All press actions come before the release actions because the stages run one after the other
  // over all rows. The x of 350 is inside Home even when shrunk (211.2..372.8), so the feedback
  // cannot spoil the hit.
  EXPECT_EQ(journal, (std::vector<std::string>{"sound 1", "home down", "more down", "home up", "more up"}));
}

TEST_F(PressReleaseButtonsTest, AButtonWhoseConditionFailsNeitherActsNorShowsFeedback) {
  addRows();
  // Changed after the rows were added: the condition is asked at the press, not stored when the
  // row is made.
  boardUp = false;
  e.input().script().press(kOnHome);
  e.runFor(0.2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(scaleOf(home), Vec2(0, 0));
}

TEST_F(PressReleaseButtonsTest, StagesDoNothingWithoutTheirPointerEdge) {
  addRows();
  e.input().script().press(kOnHome);
  e.step();
  // Drops the entries of the press, so that whatever appears next comes from holding.
  journal.clear();
  e.runFrames(10);  // held on the button
  EXPECT_TRUE(journal.empty());
  e.input().script().release(kOnHome);
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"home up"}));
}

TEST_F(PressReleaseButtonsTest, AHeldButtonIsTestedAsShrunk) {
  addRows();
  e.input().script().press(kOnHome);
  e.runFor(0.2);
  journal.clear();
  e.input().script().release({200, 150});  // inside the button as authored, outside as pressed
  e.step();
  // Home's left edge has moved from 192 to 211.2, so x 200 now misses it by 11.2 pixels and "home
  // up" is not written.
  EXPECT_TRUE(journal.empty());
}

TEST_F(PressReleaseButtonsTest, FeedbackWithoutASoundOnlyShrinks) {
  // The screen's own list is empty here, so the shrink below can come from this one alone.
  PressReleaseButtons buttons;
  std::vector<int> sounds;
  buttons.setClickSound([&](int s) { sounds.push_back(s); });
  buttons.add({.texture = &home, .feedback = PressFeedback{}});
  e.input().script().press(kOnHome);
  e.step();
  // Called by hand after the step, while the press of that frame can still be read; another step
  // first would lose the edge.
  buttons.pressStage(kOnHome);
  e.runFor(0.2);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(scaleOf(home), PressFeedback::kScale);
}

TEST_F(PressReleaseButtonsTest, ARowWhoseTextureIsGoneIsSkipped) {
  addRows();
  // The row stays in the list and its texture goes. The tap hits where both buttons were, so
  // Other's entries show that the pass goes on beyond the dead row.
  e.destroy(home.sceneObject());
  e.step();
  e.input().script().tap(kOnHomeAndOther);
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"more down", "more up"}));
}

}  // namespace
}  // namespace velmora
