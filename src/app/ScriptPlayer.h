#pragma once

#include "app/ScenarioScript.h"
#include "platform/engine/Input.h"

#include <optional>

namespace velmora {
class App;
}

namespace velmora::cli {

// Plays a scenario script into a running game: each command runs at the start of the
// first frame whose clock has reached its time. Input commands shape that frame's input;
// the others steer the sandboxes, the store or the network. The clock is the game's clock
// since launch as it runs in real time, so it keeps going while the game is paused and a
// script can resume a paused game.
class ScriptPlayer : public InputSource {
 public:
  ScriptPlayer(App& app, ScenarioScript script);

  void sample(InputFrame& frame, const Time& time) override;

  bool finished() const { return next_ >= script_.commands.size() && !swipe_ && !backUp_; }
  size_t commandsRun() const { return next_; }

 private:
  void run(const ScriptCommand& c, InputFrame& frame);
  void tapAt(InputFrame& frame, Vec2 point);
  void warn(const ScriptCommand& c, const std::string& what);

  struct Swipe {
    Vec2 from;
    Vec2 to;
    int stage = 0;
  };

  App& app_;
  ScenarioScript script_;
  size_t next_ = 0;
  std::optional<Swipe> swipe_;
  bool backUp_ = false;
};

}  // namespace velmora::cli
