/*
 * Turns window events into one InputFrame per call of sample. The pointer and key calls only queue
 * events, and sample replays them in order, so a press and release between two frames both show
 * up. The frame's keyHeld array has to carry over between calls, because repeats and stray
 * releases are told apart by it. The scripted swipe and the tilt are state of this object and move
 * on once per sample.
 */
#include "platform/window/WindowInput.h"

#include "platform/engine/schedule/Time.h"

#include <algorithm>

namespace velmora {

namespace {
// A swipe's length: a quarter of the screen's height, well past any threshold of the game.
constexpr float kSwipeShare = 0.25f;

bool tiltsLeft(Key k) { return k == Key::LeftArrow || k == Key::A; }
bool tiltsRight(Key k) { return k == Key::RightArrow || k == Key::D; }
bool swipesUp(Key k) { return k == Key::W || k == Key::UpArrow || k == Key::Space; }
}  // namespace

void WindowInput::setView(const Rect& viewInWindow, Vec2 screenSize) {
  view_ = viewInWindow;
  screen_ = screenSize;
}

// The y axis flips here: with a 960 x 540 view at the origin and a 1920 x 1080 screen, window
// point (480, 135) becomes (960, 810). Points outside the view land on the nearest edge pixel. The
// screen must be at least one pixel each way, or the clamp bounds would cross.
Vec2 WindowInput::toScreen(Vec2 p) const {
  const float w = view_.width > 0 ? view_.width : 1, h = view_.height > 0 ? view_.height : 1;
  const float x = (p.x - view_.x) / w * screen_.x;
  const float y = (1 - (p.y - view_.y) / h) * screen_.y;
  return {std::clamp(x, 0.0f, screen_.x - 1), std::clamp(y, 0.0f, screen_.y - 1)};
}

void WindowInput::pointerDown(Vec2 p) { queue_.push_back({Kind::Down, toScreen(p)}); }
void WindowInput::pointerMove(Vec2 p) { queue_.push_back({Kind::Move, toScreen(p)}); }
void WindowInput::pointerUp(Vec2 p) { queue_.push_back({Kind::Up, toScreen(p)}); }
void WindowInput::keyDown(Key k) { queue_.push_back({Kind::KeyDown, {}, k}); }
void WindowInput::keyUp(Key k) { queue_.push_back({Kind::KeyUp, {}, k}); }

// A release is queued for every key without looking which are down, as sample skips those not
// held.
void WindowInput::releaseAll() {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) keyUp(static_cast<Key>(k));
  if (pointerHeld_) queue_.push_back({Kind::Up, {}});
}

void WindowInput::startSwipeUp() {
  if (swipeStage_ != 0 || pointerHeld_) return;  // the finger is busy
  swipeStage_ = 1;
}

void WindowInput::sample(InputFrame& f, const Time& time) {
  // Stages 2 and 3 run before the queue and stage 1 after it, so that each takes a frame of its
  // own. On a 1080-high screen the finger goes down at y 540, moves to 810 in the next frame and
  // lifts in the third.
  const Vec2 centre = screen_ * 0.5f;
  // A swipe in flight moves on a frame at a time, as a finger would.
  if (swipeStage_ == 2) {
    f.pointerHeld = true;
    f.pointerPosition = {centre.x, centre.y + screen_.y * kSwipeShare};
    swipeStage_ = 3;
  } else if (swipeStage_ == 3) {
    f.pointerWentUp = true;
    f.pointerHeld = false;
    swipeStage_ = 0;
  }

  for (const Event& e : queue_) {
    const auto k = static_cast<size_t>(e.key);
    switch (e.kind) {
      case Kind::Down:
        // A press during a swipe is dropped whole: pointerHeld_ stays false, so its release is
        // ignored too.
        if (swipeStage_ != 0) break;
        f.pointerWentDown = true;
        f.pointerHeld = true;
        f.pointerPosition = e.point;
        pointerHeld_ = true;
        break;
      case Kind::Move:
        if (swipeStage_ == 0) f.pointerPosition = e.point;
        break;
      case Kind::Up:
        if (!pointerHeld_) break;
        f.pointerWentUp = true;
        f.pointerHeld = false;
        if (swipeStage_ == 0) f.pointerPosition = e.point;
        pointerHeld_ = false;
        break;
      case Kind::KeyDown:
        if (f.keyHeld[k]) break;  // the desktop repeats a held key; a phone does not
        f.keyWentDown[k] = true;
        f.keyHeld[k] = true;
        if (tiltsLeft(e.key)) leftHeld_ = true;
        if (tiltsRight(e.key)) rightHeld_ = true;
        if (swipesUp(e.key)) startSwipeUp();
        break;
      case Kind::KeyUp:
        if (!f.keyHeld[k]) break;
        f.keyWentUp[k] = true;
        f.keyHeld[k] = false;
        // With both keys of a side down, letting go of one keeps the tilt.
        if (tiltsLeft(e.key))
          leftHeld_ = f.keyHeld[static_cast<size_t>(Key::LeftArrow)] || f.keyHeld[static_cast<size_t>(Key::A)];
        if (tiltsRight(e.key))
          rightHeld_ = f.keyHeld[static_cast<size_t>(Key::RightArrow)] || f.keyHeld[static_cast<size_t>(Key::D)];
        break;
    }
  }
  queue_.clear();

  if (swipeStage_ == 1) {
    f.pointerWentDown = true;
    f.pointerHeld = true;
    f.pointerPosition = centre;
    swipeStage_ = 2;
  }

  // Both sides held cancel out to level. A frame of 0.05 s moves the tilt by about 0.067, so full
  // tilt takes three, and min and max stop it from overshooting the target.
  const float target = (rightHeld_ ? kKeyTilt : 0) - (leftHeld_ ? kKeyTilt : 0);
  const float step = kKeyTilt * time.unscaledDeltaTime() / kTiltSeconds;
  tilt_ = tilt_ < target ? std::min(target, tilt_ + step) : std::max(target, tilt_ - step);
  f.acceleration.x = tilt_;
}

}  // namespace velmora
