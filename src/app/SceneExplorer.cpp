/*
 * Plays a screen by random gestures, one at a time, written into the input frame. sample() runs
 * the show: when nothing is under way and nextAt_ has come, begin() collects what can be tapped,
 * rolls a gesture and writes its first frame; later calls count framesLeft_ down and keep the
 * gesture going until end() releases it. A tap is complete within begin(). All choices draw on
 * random_, so the number and order of the draws decide what a seed plays.
 */
#include "app/SceneExplorer.h"

#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>

namespace velmora::cli {

namespace {

// A new screen is watched this long before the first gesture (boards fly in, buttons
// fade in); between gestures a person pauses for a moment.
constexpr double kFirstLook = 1.0;
// begin() counts the pause from the start of a gesture, so a long one may outlast it; sample()
// then still grants the minimum after the end.
constexpr float kPauseMin = 0.4f;
constexpr float kPauseMax = 1.6f;
// Drawn too faintly to be seen, a texture is not tapped.
constexpr float kFaintest = 0.05f;

// The keys the game's screens and demos read; escape is left out, as it leaves the screen.
constexpr std::array<Key, 16> kKeys{
    Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow, Key::Space,  Key::W,      Key::A,      Key::S,
    Key::D,         Key::LeftShift,  Key::Alpha1,  Key::Alpha2,    Key::Alpha3, Key::Alpha4, Key::Alpha5, Key::Alpha6};

// The names stand in the order of kKeys, so a key added there needs its name at the same place
// here.
const char* keyName(Key k) {
  constexpr const char* kNames[] = {"left", "right", "up", "down", "space", "w", "a", "s",
                                    "d",    "shift", "1",  "2",    "3",     "4", "5", "6"};
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (kKeys[i] == k) return kNames[i];
  return "?";
}

}  // namespace

// The constant makes this source start from another seed than one given the play's seed itself.
SceneExplorer::SceneExplorer(App& app, std::uint64_t seed) : app_(app), random_(seed ^ 0x5ce9e5eedull) {}

// Letting go writes the release into `f`; without it the key or pointer would stay held on the new
// screen.
void SceneExplorer::restart(InputFrame& f, double now) {
  letGo(f);
  nextAt_ = now + kFirstLook;
}

// Leaves a margin of 15 percent at each edge: on a screen 1000 wide, x lies between 150 and 850.
// The braces fix the order of the two draws, x before y.
Vec2 SceneExplorer::somewhereOnScreen() {
  const auto w = static_cast<float>(app_.engine().screen().width());
  const auto h = static_cast<float>(app_.engine().screen().height());
  return {random_.range(0.15f, 0.85f) * w, random_.range(0.15f, 0.85f) * h};
}

// Built anew for each gesture, as things move and vanish between them. An object with both a
// visible texture and a collider is entered twice and so is picked twice as often.
void SceneExplorer::gatherTargets() {
  targets_.clear();
  Engine& e = app_.engine();
  const auto w = static_cast<float>(e.screen().width());
  const auto h = static_cast<float>(e.screen().height());
  const Rect screen{0, 0, w, h};
  // The immediate GUI's controls as last drawn (GUI rectangles count from the top).
  for (const GuiItem& item : e.gui().drawn()) {
    const Vec2 c = item.rect.center();
    // The pointer counts y from the bottom: on a screen 800 high, a control centred 100 from the
    // top is tapped at 700.
    const Vec2 at{c.x, h - c.y};
    if (!screen.contains(at)) continue;
    if (item.control == GuiControl::Button) targets_.push_back({at, Gesture::Tap, item.text});
    if (item.control == GuiControl::RepeatButton || item.control == GuiControl::Slider)
      targets_.push_back({at, Gesture::Hold, item.text});
  }
  const Camera* camera = e.mainCamera();
  for (const auto& object : e.objects()) {
    if (!object->activeInHierarchy() || object->markedForDestroy()) continue;
    if (const auto* t = object->getComponent<GuiTexture>(); t && t->shown() && t->color.a > kFaintest) {
      // The part of it that is on the screen.
      const Rect r = t->screenRect();
      // A texture from x -100 to 300 is cut to 0 to 300 and tapped at 150. One wholly outside ends
      // with x1 not above x0 and is left out.
      const float x0 = std::max(r.xMin(), 0.0f), y0 = std::max(r.yMin(), 0.0f);
      const float x1 = std::min(r.xMax(), w), y1 = std::min(r.yMax(), h);
      if (x1 > x0 && y1 > y0) targets_.push_back({{(x0 + x1) / 2, (y0 + y1) / 2}, Gesture::Tap, object->name()});
    }
    if (!camera) continue;
    if (const auto* c = object->getComponent<Collider>(); c && c->inWorld()) {
      const Vec3 p = camera->worldToScreenPoint(c->bounds().center);
      // The depth is tested as well, since a point behind the camera can still project to a place
      // within the screen.
      if (p.z > camera->nearClip && p.z < camera->farClip && screen.contains({p.x, p.y}))
        targets_.push_back({{p.x, p.y}, Gesture::Tap, object->name()});
    }
  }
}

void SceneExplorer::begin(InputFrame& f, double now) {
  gatherTargets();
  const int roll = random_.range(0, 100);
  // The place is drawn even if a target replaces it below; skipping the draw would shift the later
  // ones and change what a seed plays.
  Target target{somewhereOnScreen(), Gesture::Drag, "screen"};
  // Below 60 a target is picked, 60 to 74 is a drag, 75 to 84 a tilt, and the rest a key. Without
  // targets a roll below 60 falls through to the drag.
  if (roll < 60 && !targets_.empty()) {
    target = targets_[static_cast<size_t>(random_.range(0, static_cast<int>(targets_.size())))];
  } else if (roll < 75) {
    target.gesture = Gesture::Drag;
  } else if (roll < 85) {
    target.gesture = Gesture::Tilt;
  } else {
    target.gesture = Gesture::Key;
  }
  gesture_ = target.gesture;
  from_ = target.at;
  to_ = from_;
  switch (gesture_) {
    case Gesture::Tap:
      f.pointerWentDown = true;
      f.pointerWentUp = true;
      f.pointerHeld = false;
      f.pointerPosition = from_;
      framesLeft_ = 0;
      break;
    case Gesture::Hold:
    case Gesture::Drag: {
      if (gesture_ == Gesture::Drag) to_ = somewhereOnScreen();
      // The hold ends up to 60 pixels to the side, which moves a slider a little instead of only
      // pressing it.
      if (gesture_ == Gesture::Hold) to_ = from_ + Vec2{random_.range(-60.0f, 60.0f), 0};
      f.pointerWentDown = true;
      f.pointerHeld = true;
      f.pointerPosition = from_;
      framesLeft_ = framesTotal_ = random_.range(6, 60);
      break;
    }
    case Gesture::Tilt:
      tilt_ = random_.range(-0.6f, 0.6f);
      f.acceleration.x = tilt_;
      framesLeft_ = framesTotal_ = random_.range(20, 120);
      target.name = "tilt";
      break;
    case Gesture::Key:
      key_ = kKeys[static_cast<size_t>(random_.range(0, static_cast<int>(kKeys.size())))];
      f.keyWentDown[static_cast<size_t>(key_)] = true;
      f.keyHeld[static_cast<size_t>(key_)] = true;
      framesLeft_ = framesTotal_ = random_.range(3, 90);
      target.name = keyName(key_);
      break;
    case Gesture::None:
      break;
  }
  ++gestures_;
  if (Trace& trace = app_.engine().trace(); trace.enabled()) {
    // Indexed by the value of Gesture, so the names must follow the order of the enum; the empty
    // one stands for None.
    static constexpr const char* kKinds[] = {"", "tap", "hold", "drag", "tilt", "key"};
    trace.emit("bot", Json{{kKinds[static_cast<int>(gesture_)], target.name}});
  }
  // Cleared only after the trace has used the kind. The next call of sample() then finds nothing
  // under way, and a tap needs no end().
  if (gesture_ == Gesture::Tap) gesture_ = Gesture::None;
  nextAt_ = now + random_.range(kPauseMin, kPauseMax);
}

void SceneExplorer::end(InputFrame& f) {
  switch (gesture_) {
    case Gesture::Hold:
    case Gesture::Drag:
      f.pointerWentUp = true;
      f.pointerHeld = false;
      f.pointerPosition = to_;
      break;
    case Gesture::Key:
      f.keyHeld[static_cast<size_t>(key_)] = false;
      f.keyWentUp[static_cast<size_t>(key_)] = true;
      break;
    case Gesture::Tilt:
    case Gesture::Tap:
    case Gesture::None:
      break;
  }
  gesture_ = Gesture::None;
}

void SceneExplorer::sample(InputFrame& f, double now) {
  if (gesture_ == Gesture::None) {
    if (now >= nextAt_) begin(f, now);
    return;
  }
  // The last frame belongs to end(), and no new gesture starts in it, so a release and the next
  // press never share a frame.
  if (--framesLeft_ <= 0) {
    end(f);
    // A gesture begun at 10.0 with a pause of 0.5 and ended at 11.0 would be overdue at 10.5; this
    // moves the next one to 11.4.
    nextAt_ = std::max(nextAt_, now + kPauseMin);
    return;
  }
  switch (gesture_) {
    case Gesture::Hold:
    case Gesture::Drag: {
      // With 10 frames, `done` goes from 0.1 to 0.9 over nine calls, and the tenth puts the
      // pointer on to_ in end().
      const float done = 1 - static_cast<float>(framesLeft_) / static_cast<float>(framesTotal_);
      f.pointerHeld = true;
      f.pointerPosition = from_ + (to_ - from_) * done;
      break;
    }
    case Gesture::Tilt:
      // The bot levels the phone in every frame it does not tilt it.
      f.acceleration.x = tilt_;
      break;
    // Nothing is written here: the held flag set in begin() stands until end() clears it.
    case Gesture::Key:
    case Gesture::Tap:
    case Gesture::None:
      break;
  }
}

}  // namespace velmora::cli
