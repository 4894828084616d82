#pragma once

#include "app/ScenarioScript.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::cli {

// When each line of a script runs. A wait holds back every line written after it until
// what it waits for is there (or its timeout has passed); between two waits, `at` lines
// run at their time of the game's clock (or at once, if the wait before them ended
// later), in time order and, at the same time, in the order written, and `+SECONDS` lines
// that long after the line before them ran. A script without waits runs as its `at`
// times say, whatever the order it is written in.
class ScriptTimeline {
 public:
  explicit ScriptTimeline(const std::vector<ScriptCommand>& commands);

  struct Step {
    std::size_t index = 0;  // into the commands
    bool timedOut = false;  // a wait that ended without what it waited for
  };
  // The next command due at `now`, marked as run at `now`; a wait is returned once it
  // ends. `holds` says whether what a wait waits for is there. Nothing when no command is
  // due yet, or all have run.
  std::optional<Step> next(double now, const std::function<bool(const ScriptCommand&)>& holds);

  bool finished() const { return begin_ >= commands_.size(); }
  std::size_t run() const { return run_; }

 private:
  std::optional<double> dueOf(std::size_t i) const;
  void startSegment(std::size_t begin, double at);

  const std::vector<ScriptCommand>& commands_;
  std::vector<std::optional<double>> ranAt_;
  std::size_t begin_ = 0;    // the first line of the lines between two waits
  std::size_t end_ = 0;      // the wait that closes them, or the end of the script
  std::size_t left_ = 0;     // lines of [begin_, end_) not yet run
  double segmentStart_ = 0;  // when the wait before them ended
  std::size_t run_ = 0;
};

}  // namespace velmora::cli
