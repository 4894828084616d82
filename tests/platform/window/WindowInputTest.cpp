/*
 * Feeds mouse and key events into a WindowInput and checks what an engine then reads as touches,
 * key edges and tilt. The fixture makes the window's input the engine's source; a test calls the
 * pointer and key methods, steps the engine and looks at the engine's Input. Calls made before the
 * same step share one frame. Keys also act as gestures: some play a swipe over several frames,
 * others tilt the phone while they are held.
 */
#include "platform/window/WindowInput.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Drives a window's input into a bare engine, frame by frame, as the game would read it.
class WindowInputTest : public ::testing::Test {
 protected:
  WindowInputTest() {
    // The source has to be set before the first step, or the engine would have nothing of the
    // window's to read.
    engine.input().setSource(&input);
    // The 1920 x 1080 screen drawn at half size, 100 pixels down a taller window.
    input.setView({0, 100, 960, 540}, {1920, 1080});
  }
  // Returns the engine's own Input, not a copy, so a reference kept from an earlier frame shows
  // the newest one. Check a frame before asking for the next.
  const Input& frame() {
    engine.step();
    return engine.input();
  }

  Engine engine;
  WindowInput input;
};

TEST_F(WindowInputTest, WindowPointsLandOnTheGameScreenFromItsBottomLeft) {
  struct Case {
    Vec2 window;
    Vec2 screen;
  };
  // A point is moved by the view's corner, doubled and turned upside down: window (240, 505) gives
  // x = 240 * 2 = 480 and y = 1080 - (505 - 100) * 2 = 270. The far edges would give 1920 and
  // 1080, one past the last pixel, hence 1919 and 1079.
  for (const Case& c : {Case{{0, 100}, {0, 1079}},  // the view's top left, clamped into the screen
                        Case{{480, 370}, {960, 540}}, Case{{960, 640}, {1919, 0}}, Case{{240, 505}, {480, 270}}}) {
    const Vec2 p = input.toScreen(c.window);
    EXPECT_NEAR(p.x, c.screen.x, 1e-3) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(p.y, c.screen.y, 1e-3) << c.window.x << "," << c.window.y;
  }
}

TEST_F(WindowInputTest, TheMouseIsTheFingerAndADragIsASwipe) {
  input.pointerDown({480, 370});
  const Input& down = frame();
  EXPECT_TRUE(down.pointerWentDown());
  EXPECT_TRUE(down.pointerHeld());
  EXPECT_EQ(down.pointerPosition(), (Vec2{960, 540}));

  input.pointerMove({480, 270});
  const Input& moved = frame();
  EXPECT_FALSE(moved.pointerWentDown());
  EXPECT_TRUE(moved.pointerHeld());
  // Moving 100 window pixels up raises y by 200, from 540 to 740.
  EXPECT_EQ(moved.pointerPosition(), (Vec2{960, 740}));

  input.pointerUp({480, 270});
  const Input& up = frame();
  EXPECT_TRUE(up.pointerWentUp());
  EXPECT_FALSE(up.pointerHeld());
  // The release edge lasts one frame and is gone in the next.
  EXPECT_FALSE(frame().pointerWentUp());
}

TEST_F(WindowInputTest, AClickWithinOneFrameGivesBothEdges) {
  input.pointerDown({100, 200});
  input.pointerUp({100, 200});
  const Input& f = frame();
  EXPECT_TRUE(f.pointerWentDown());
  EXPECT_TRUE(f.pointerWentUp());
  EXPECT_FALSE(f.pointerHeld());
}

TEST_F(WindowInputTest, JumpKeysSwipeUpFromTheMiddleOverThreeFrames) {
  for (Key k : {Key::W, Key::Space, Key::UpArrow}) {
    input.keyDown(k);
    const Input& start = frame();
    EXPECT_TRUE(start.keyWentDown(k));
    EXPECT_TRUE(start.pointerWentDown());
    EXPECT_EQ(start.pointerPosition(), (Vec2{960, 540}));
    const Input& drag = frame();
    EXPECT_TRUE(drag.pointerHeld());
    // 1080 / 8 is 135, so by its second frame the swipe must have passed y = 675.
    EXPECT_GT(drag.pointerPosition().y, 540 + 1080 / 8);
    const Input& end = frame();
    EXPECT_TRUE(end.pointerWentUp());
    input.keyUp(k);
    // The release gets a frame of its own, so the next key starts with no swipe or key left over.
    frame();
  }
}

TEST_F(WindowInputTest, ASwipeInFlightIgnoresTheMouse) {
  input.keyDown(Key::W);
  frame();
  input.pointerDown({10, 110});
  const Input& f = frame();
  // The swipe's press came a frame earlier, so a press edge here could only be the mouse breaking
  // in.
  EXPECT_FALSE(f.pointerWentDown());
  EXPECT_GT(f.pointerPosition().y, 540);
}

TEST_F(WindowInputTest, TiltKeysTiltThePhoneWhileHeldAndItComesBackLevel) {
  struct Case {
    Key key;
    float sign;
  };
  for (const Case& c : {Case{Key::LeftArrow, -1}, Case{Key::A, -1}, Case{Key::RightArrow, 1}, Case{Key::D, 1}}) {
    input.keyDown(c.key);
    const float first = frame().acceleration().x;
    EXPECT_GT(first * c.sign, 0) << "the tilt starts at once";
    EXPECT_LT(first * c.sign, WindowInput::kKeyTilt) << "and eases in";
    // The extra 0.05 seconds carry the run past the end of the easing, so the exact full tilt can
    // be compared.
    engine.runFor(WindowInput::kTiltSeconds + 0.05);
    EXPECT_FLOAT_EQ(engine.input().acceleration().x, c.sign * WindowInput::kKeyTilt);
    input.keyUp(c.key);
    engine.runFor(WindowInput::kTiltSeconds + 0.05);
    EXPECT_FLOAT_EQ(engine.input().acceleration().x, 0);
  }
}

TEST_F(WindowInputTest, OppositeTiltKeysCancel) {
  input.keyDown(Key::LeftArrow);
  input.keyDown(Key::D);
  engine.runFor(0.5);
  EXPECT_FLOAT_EQ(engine.input().acceleration().x, 0);
  input.keyUp(Key::D);
  engine.runFor(0.5);
  // The left arrow was held all along, so letting go of D brings its tilt back without a new
  // press.
  EXPECT_FLOAT_EQ(engine.input().acceleration().x, -WindowInput::kKeyTilt);
}

TEST_F(WindowInputTest, KeysPassOnOnceEachAndEscapeIsTheBackKey) {
  input.keyDown(Key::Escape);
  input.keyDown(Key::Escape);  // the desktop's key repeat
  const Input& down = frame();
  EXPECT_TRUE(down.keyWentDown(kBackKey));
  input.keyDown(Key::Escape);
  const Input& held = frame();
  EXPECT_FALSE(held.keyWentDown(kBackKey)) << "a repeat is not a new press";
  EXPECT_TRUE(held.keyHeld(kBackKey));
  input.keyUp(Key::Escape);
  EXPECT_TRUE(frame().keyWentUp(kBackKey));
}

TEST_F(WindowInputTest, LosingTheFocusLetsGoOfEverything) {
  input.keyDown(Key::RightArrow);
  input.pointerDown({100, 200});
  engine.runFor(0.5);
  input.releaseAll();
  // The key and the pointer had no release of their own; releaseAll must produce both release
  // edges in the next frame.
  const Input& f = frame();
  EXPECT_TRUE(f.keyWentUp(Key::RightArrow));
  EXPECT_TRUE(f.pointerWentUp());
  engine.runFor(0.5);
  EXPECT_FLOAT_EQ(engine.input().acceleration().x, 0);
}

}  // namespace
}  // namespace velmora
