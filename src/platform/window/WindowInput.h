#pragma once

#include "platform/engine/Input.h"

#include <vector>

namespace velmora {

// The desktop's mouse and keys as a phone's touch screen and tilt:
//  - the left mouse button is the finger: down, move, up, so a drag is a swipe;
//  - Left / A and Right / D tilt the phone while held (to kKeyTilt, eased over
//    kTiltSeconds), and it comes back level when they are let go;
//  - W, Up and Space swipe up (a jump) from the middle of the screen over three frames;
//  - every key the game knows is passed on as well (Escape is the back key).
// Window points are pixels from the window's top left; the game's screen may be drawn
// smaller or larger inside the window (see setView), and points are mapped onto it.
class WindowInput : public InputSource {
 public:
  static constexpr float kKeyTilt = 0.2f;
  static constexpr float kTiltSeconds = 0.15f;

  // Where the game's screen of `screenSize` pixels lies in the window.
  void setView(const Rect& viewInWindow, Vec2 screenSize);
  // A window point on the game's screen (pixels from its bottom left).
  Vec2 toScreen(Vec2 windowPoint) const;

  void pointerDown(Vec2 windowPoint);
  void pointerMove(Vec2 windowPoint);
  void pointerUp(Vec2 windowPoint);
  void keyDown(Key key);
  void keyUp(Key key);
  // Lets go of everything (the window lost the focus): no key stays held.
  void releaseAll();

  void sample(InputFrame& frame, const Time& time) override;

  float tilt() const { return tilt_; }

 private:
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vec2 point{};
    Key key{};
  };
  void startSwipeUp();

  Rect view_{0, 0, 1920, 1080};
  Vec2 screen_{1920, 1080};
  std::vector<Event> queue_;
  bool leftHeld_ = false, rightHeld_ = false;
  bool pointerHeld_ = false;
  float tilt_ = 0;
  int swipeStage_ = 0;  // 0: none; 1, 2: the frames after its start
};

}  // namespace velmora
