#pragma once

#include "app/Options.h"
#include "app/ScenarioScript.h"
#include "app/ScriptTimeline.h"
#include "platform/engine/Input.h"

#include <optional>
#include <utility>
#include <vector>

namespace velmora {
class App;
}

namespace velmora::cli {

// Plays a scenario script into a running game: each command runs at the start of the
// first frame at which it is due (ScriptTimeline). Input commands shape that frame's input;
// the others steer the sandboxes, the store or the network. The clock is the game's clock
// since launch as it runs in real time, so it keeps going while the game is paused and a
// script can resume a paused game.
class ScriptPlayer : public InputSource {
 public:
  ScriptPlayer(App& app, ScenarioScript script);

  void sample(InputFrame& frame, const Time& time) override;

  bool finished() const { return timeline_.finished() && !swipe_ && !backUp_; }
  size_t commandsRun() const { return timeline_.run(); }
  // The pictures and dumps asked for since the last call, to be taken once this frame is
  // complete (files relative to the working directory, as on the command line).
  std::vector<Capture> takeCaptures() { return std::exchange(captures_, {}); }
  // Whether the script takes pictures at all, so the play can check it can draw them.
  bool takesScreenshots() const;
  bool takesDumps() const;

 private:
  void run(const ScriptCommand& c, InputFrame& frame);
  void tapAt(InputFrame& frame, Vec2 point);
  void tapGui(const ScriptCommand& c, InputFrame& frame);
  bool waitHolds(const ScriptCommand& c);
  void warn(const ScriptCommand& c, const std::string& what);

  struct Swipe {
    Vec2 from;
    Vec2 to;
    int stage = 0;
  };

  App& app_;
  ScenarioScript script_;
  ScriptTimeline timeline_{script_.commands};
  std::optional<Swipe> swipe_;
  bool backUp_ = false;
  std::vector<Capture> captures_;
  double now_ = 0;
};

}  // namespace velmora::cli
