#pragma once

#include "app/Options.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace velmora {
class App;
}

namespace velmora::cli {

class AutoplayBot;

// One play of the game from the command line: builds the App from the options, plays
// for the asked time with the script or the autoplay bot, and reports.
class Session {
 public:
  // Exit codes of the command.
  static constexpr int kOk = 0;
  static constexpr int kRuntimeFailure = 1;
  static constexpr int kBadInput = 2;

  explicit Session(Options options);
  ~Session();

  // Checks and prepares everything that can be wrong before play (settings, script,
  // scene, store, trace file); a message on `err` and kBadInput or kRuntimeFailure.
  int prepare(std::ostream& err);
  // The whole play: advance to the asked seconds, then finish.
  int play(std::ostream& out, std::ostream& err);
  // Plays on (launching the start scene on the first call) until the game's real clock
  // reaches `untilSeconds`, never past the asked seconds; false once the play is over.
  // For a caller that looks at the game between stretches of it (the benchmarks).
  bool advance(double untilSeconds);
  // Stores the progress and the billing account, closes the trace and reports.
  int finish(std::ostream& out, std::ostream& err);

  App& app();
  // The autoplay bot of a prepared play, or null when a script or a person plays.
  AutoplayBot* bot();

 private:
  // Writes the billing sandbox's account as it stands; false with the cause.
  bool keepAccount(std::string& error);
  // One frame of the play, with the pictures and dumps due at its end.
  void frame();
  void capture(const Capture& c);
  void showProgress(bool last);

  struct State;
  Options options_;
  std::unique_ptr<State> state_;
};

}  // namespace velmora::cli
