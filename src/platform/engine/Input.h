#pragma once

#include "platform/engine/base/Math.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

class Time;

// Keys the game reads. The Android back key is the escape key, as on the device.
enum class Key : int {
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Space,
  Escape,
  LeftShift,
  RightShift,
  Return,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Count
};
inline constexpr Key kBackKey = Key::Escape;
// "left", "right", "up", "down", "space", "escape", "back", "shift", "return", "a".."z",
// "0".."9".
std::optional<Key> keyFromName(std::string_view name);

// What the input looks like in one frame.
struct InputFrame {
  bool pointerWentDown = false;
  bool pointerHeld = false;
  bool pointerWentUp = false;
  Vec2 pointerPosition{0, 0};  // pixels from the bottom left
  std::array<bool, static_cast<size_t>(Key::Count)> keyWentDown{};
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
  std::array<bool, static_cast<size_t>(Key::Count)> keyWentUp{};
  Vec3 acceleration{0, 0, -1};  // device lying flat, screen up
};

// Where input comes from: a script, the autoplay bot, a test. Called once per frame with
// the state carried over from the last frame (held keys, pointer position, tilt) and the
// per-frame edges cleared; the source applies what happened since.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void sample(InputFrame& frame, const Time& time) = 0;
};

// Input events queued by a test or a scenario script and applied at the next frame, in
// the order given. A press and a release queued for the same frame give both edges.
class ScriptedInput : public InputSource {
 public:
  void press(Vec2 position);
  void move(Vec2 position);
  void release(Vec2 position);
  void tap(Vec2 position) {
    press(position);
    release(position);
  }
  void setTilt(float x) { setAcceleration({x, accel_.y, accel_.z}); }
  void setAcceleration(Vec3 a);
  void keyDown(Key key);
  void keyUp(Key key);

  void sample(InputFrame& frame, const Time& time) override;

 private:
  enum class Kind { Press, Move, Release, KeyDown, KeyUp, Accel };
  struct Event {
    Kind kind;
    Vec2 position{};
    Key key{};
    Vec3 accel{};
  };
  std::vector<Event> queue_;
  Vec3 accel_{0, 0, -1};
};

// The input of the current frame, sampled at the start of the frame's update stage.
class Input {
 public:
  Input();

  // The primary pointer (first touch or mouse).
  bool pointerWentDown() const { return frame_.pointerWentDown; }
  bool pointerHeld() const { return frame_.pointerHeld; }
  bool pointerWentUp() const { return frame_.pointerWentUp; }
  Vec2 pointerPosition() const { return frame_.pointerPosition; }

  bool keyWentDown(Key k) const { return frame_.keyWentDown[static_cast<size_t>(k)]; }
  bool keyHeld(Key k) const { return frame_.keyHeld[static_cast<size_t>(k)]; }
  bool keyWentUp(Key k) const { return frame_.keyWentUp[static_cast<size_t>(k)]; }
  Vec3 acceleration() const { return frame_.acceleration; }

  // The built-in queue of scripted events, applied first in every frame.
  ScriptedInput& script() { return script_; }
  // A further source (the autoplay bot), applied after the script queue; null for none.
  // The source must outlive its use.
  void setSource(InputSource* source) { source_ = source; }

  void sample(const Time& time);
  const InputFrame& frame() const { return frame_; }

 private:
  InputFrame frame_;
  ScriptedInput script_;
  InputSource* source_ = nullptr;
};

}  // namespace velmora
