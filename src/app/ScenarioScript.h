#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// One line of a scenario script: `at SECONDS COMMAND ARGS...`.
struct ScriptCommand {
  enum class Kind {
    Tap, Down, Move, Up, Swipe, TapGui, TapObject, Tilt, Key, Back,
    AdsFill, AdsReward, BillingNext, Plugin, Installed, Network, Serve, PushOpen, Answer, Pref, Quit
  };
  double at = 0;  // seconds of the game's clock since launch
  int line = 0;
  std::string name;  // the command word as written
  Kind kind = Kind::Quit;
  std::vector<std::string> args;  // the arguments as written (quotes removed)
  float x = 0, y = 0;             // tap/down/move/up point, tilt value
  bool on = false;                // on/off, earn/skip, ok/fail, down/up
};

// A parsed scenario script. Commands are kept in time order (lines with the same time in
// the order written).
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
