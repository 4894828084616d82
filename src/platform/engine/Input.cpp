/*
 * Turns key names into key codes and builds each frame's input state. Scripted calls only append
 * to a queue; nothing reaches the frame until sampling replays the queue in order and empties it.
 * Input owns the one frame record, which is carried from frame to frame: it clears the edges,
 * applies the script, then lets the optional further source write over the result.
 */
#include "platform/engine/Input.h"

#include <cctype>
#include <string>

namespace velmora {

std::optional<Key> keyFromName(std::string_view name) {
  std::string n(name);
  // The unsigned char cast is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  static constexpr std::pair<std::string_view, Key> kNamed[] = {{"left", Key::LeftArrow},
                                                                {"right", Key::RightArrow},
                                                                {"up", Key::UpArrow},
                                                                {"down", Key::DownArrow},
                                                                {"space", Key::Space},
                                                                {"escape", Key::Escape},
                                                                {"back", kBackKey},
                                                                {"shift", Key::LeftShift},
                                                                {"leftshift", Key::LeftShift},
                                                                {"rightshift", Key::RightShift},
                                                                {"return", Key::Return},
                                                                {"enter", Key::Return}};
  for (auto [s, k] : kNamed)
    if (s == n) return k;
  // Relies on A to Z being contiguous in Key: "c" gives Key::A + 2, which is Key::C. The digits
  // below rely on the same for Alpha0 to Alpha9.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (n[0] - '0'));
  return std::nullopt;
}

void ScriptedInput::press(Vec2 p) { queue_.push_back({Kind::Press, p}); }
void ScriptedInput::move(Vec2 p) { queue_.push_back({Kind::Move, p}); }
void ScriptedInput::release(Vec2 p) { queue_.push_back({Kind::Release, p}); }
void ScriptedInput::keyDown(Key k) { queue_.push_back({Kind::KeyDown, {}, k}); }
void ScriptedInput::keyUp(Key k) { queue_.push_back({Kind::KeyUp, {}, k}); }
void ScriptedInput::setAcceleration(Vec3 a) {
  // Kept beside the queued event so that a later setTilt, even before the next sample, builds on
  // the newest y and z.
  accel_ = a;
  queue_.push_back({Kind::Accel, {}, {}, a});
}

void ScriptedInput::sample(InputFrame& f, const Time&) {
  for (const Event& e : queue_) {
    // Events without a key carry the value 0 here, but only the key cases use it as an index.
    const auto k = static_cast<size_t>(e.key);
    switch (e.kind) {
      case Kind::Press:
        f.pointerWentDown = true;
        f.pointerHeld = true;
        f.pointerPosition = e.position;
        break;
      case Kind::Move:
        f.pointerPosition = e.position;
        break;
      case Kind::Release:
        f.pointerWentUp = true;
        // Only the held flag drops; pointerWentDown stays set, so a tap within one frame reads
        // down and up but not held.
        f.pointerHeld = false;
        f.pointerPosition = e.position;
        break;
      case Kind::KeyDown:
        f.keyWentDown[k] = true;
        f.keyHeld[k] = true;
        break;
      case Kind::KeyUp:
        f.keyWentUp[k] = true;
        f.keyHeld[k] = false;
        break;
      case Kind::Accel:
        f.acceleration = e.accel;
        break;
    }
  }
  queue_.clear();
}

Input::Input() = default;

void Input::sample(const Time& time) {
  // Held flags, pointer position and acceleration are left alone, since they last until an event
  // changes them.
  frame_.pointerWentDown = false;
  frame_.pointerWentUp = false;
  frame_.keyWentDown.fill(false);
  frame_.keyWentUp.fill(false);
  script_.sample(frame_, time);
  if (source_) source_->sample(frame_, time);
}

}  // namespace velmora
