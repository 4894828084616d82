#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class SavedGameStatus { Success, NotSignedIn, NotFound, Cancelled };

// "success", "notSignedIn", "notFound", "cancelled".
std::string_view savedGameStatusName(SavedGameStatus status);

// Which version wins when the device's and the server's copies differ.
enum class SavedGameConflictPolicy { MostRecentlyModified, LongestPlaytime, UseOriginal };

// What the player chose in the saved-games list: an existing saved game (Success with
// its name), a new one (Success with an empty name), or nothing (Cancelled).
struct SavedGameSelection {
  SavedGameStatus status = SavedGameStatus::Cancelled;
  std::string name;
};

struct SavedGameData {
  SavedGameStatus status = SavedGameStatus::NotFound;
  std::string name;
  std::vector<std::uint8_t> data;
  std::string description;
};

struct SavedGameWrite {
  std::string name;
  bool createIfMissing = true;
  std::vector<std::uint8_t> data;
  std::string description;
  SavedGameConflictPolicy conflictPolicy = SavedGameConflictPolicy::MostRecentlyModified;
};

}  // namespace velmora
