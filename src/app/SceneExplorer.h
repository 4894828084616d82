#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
class App;
}

namespace velmora::cli {

// How the autoplay bot plays a screen it has no plan for: the way a curious person would,
// it taps what it sees (the screen's GUI textures, the buttons of the immediate GUI, the
// things in the camera's view), now and then holds a button, drags across the screen,
// tilts the phone or holds one of the keys the game reads, with a pause between one and
// the next. The choices come from a random source of its own seeded from the play's seed,
// so the game's own random draws are untouched and a seed gives the same play.
class SceneExplorer {
 public:
  SceneExplorer(App& app, std::uint64_t seed);

  // Adds this frame's part of the gesture under way, or starts the next one when due.
  void sample(InputFrame& f, double now);
  // A new screen: the gesture under way is let go and the screen is given a moment.
  void restart(InputFrame& f, double now);
  // Ends the gesture under way (a key or the pointer held), if any.
  void letGo(InputFrame& f) {
    if (gesture_ != Gesture::None) end(f);
  }

  int gestures() const { return gestures_; }

 private:
  enum class Gesture { None, Tap, Hold, Drag, Tilt, Key };
  struct Target {
    Vec2 at;
    Gesture gesture;
    std::string name;
  };

  void gatherTargets();
  void begin(InputFrame& f, double now);
  void end(InputFrame& f);
  Vec2 somewhereOnScreen();

  App& app_;
  Random random_;
  std::vector<Target> targets_;
  Gesture gesture_ = Gesture::None;
  int framesLeft_ = 0;
  int framesTotal_ = 0;
  Vec2 from_{0, 0};
  Vec2 to_{0, 0};
  Key key_ = Key::Space;
  float tilt_ = 0;
  double nextAt_ = 0;
  int gestures_ = 0;
};

}  // namespace velmora::cli
