#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::cli {

// A picture or a scene dump of the game at a time of its clock since launch (counted as
// --seconds counts it), taken once the first frame that reaches that time is complete.
struct Capture {
  enum class Kind { Screenshot, Dump };
  Kind kind = Kind::Screenshot;
  double at = 0;
  std::filesystem::path file;
};

// Everything the command line asks of one play.
struct Options {
  double seconds = 300;
  bool secondsGiven = false;  // without it, a window plays until it is closed
  bool window = false;
  bool autoplay = false;  // asked for by name: in a window, the bot plays instead of the person
  std::vector<Capture> captures;
  bool realtime = false;
  std::filesystem::path script;  // empty: the autoplay bot plays
  std::string scene;             // empty: the game's start scene
  std::filesystem::path prefs;
  bool fresh = false;
  std::filesystem::path settingsFile;
  std::vector<std::string> sets;  // KEY=VALUE
  std::string screen;             // WxH
  std::uint64_t seed = 1;
  std::filesystem::path trace;
  std::string report = "text";
  std::string logLevel = "off";
};

// The store's default place: velmora/prefs.sqlite under the user's data directory
// ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path defaultPrefsPath();
// The settings file shipped with the game.
// The shipped resources: $VELMORA_RESOURCES, else share/velmora beside the binary's folder.
std::filesystem::path resourceDirectory();
std::filesystem::path defaultSettingsPath();

}  // namespace velmora::cli
