#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// One line of a scenario script: `at SECONDS COMMAND ARGS...` (at that time of the
// game's clock since launch), `+SECONDS COMMAND ARGS...` (that long after the line before
// it ran) or `wait scene|board NAME [TIMEOUT]` (as `+0 wait ...`).
struct ScriptCommand {
  // clang-format off
  enum class Kind {
    Tap, Down, Move, Up, Swipe, TapGui, TapObject, Tilt, Key, Back,
    AdsFill, AdsReward, BillingNext, Plugin, Installed, Network, Serve, PushOpen, Answer, SocialLogin, Pref,
    Screenshot, Dump, Quit, WaitScene, WaitBoard
  };
  // clang-format on
  enum class PrefType { Int, Float, Text };
  // A wait gives up after this long unless the line says otherwise.
  static constexpr double kDefaultWaitTimeout = 60;

  bool relative = false;  // `+SECONDS`: `at` counts from when the line before ran
  double at = 0;          // seconds of the game's clock since launch, or after the line before
  int line = 0;
  std::string name;  // the command word as written
  Kind kind = Kind::Quit;
  std::vector<std::string> args;  // the arguments as written (quotes removed)
  float x = 0, y = 0;             // tap/down/move/up point, tilt value, pref float
  bool on = false;                // on/off, earn/skip, ok/fail, down/up
  int number = 0;                 // pref int
  PrefType prefType = PrefType::Text;
  double timeout = kDefaultWaitTimeout;  // waits

  bool isWait() const { return kind == Kind::WaitScene || kind == Kind::WaitBoard; }
};

// A parsed scenario script, its commands in the order written (ScriptTimeline decides
// when each runs).
struct ScenarioScript {
  std::filesystem::path file;
  std::vector<ScriptCommand> commands;

  // Parses a script text; on a bad line returns nothing and sets `error` to
  // "<file>:<line>: <what is wrong>".
  static std::optional<ScenarioScript> parse(std::string_view text, const std::string& fileName, std::string* error);
  static std::optional<ScenarioScript> load(const std::filesystem::path& file, std::string* error);
};

// Splits a line into words; double quotes group words and keep an empty word ("").
// Returns false for an unterminated quote.
bool splitWords(std::string_view line, std::vector<std::string>& words);

}  // namespace velmora::cli
