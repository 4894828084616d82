#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

using Json = nlohmann::ordered_json;

// Everything observable the game does, one JSON object per line: {"t", "frame", "ev",
// ...fields}. Off unless a file or the in-memory record is asked for, so a frame pays a
// single branch for it. Tests keep the events in memory and look at them.
class Trace {
 public:
  // The game clock and frame counter stamped on every event.
  void setClock(std::function<double()> gameTime, std::function<std::uint64_t()> frame);

  bool openFile(const std::filesystem::path& path, std::string* error = nullptr);
  void keepInMemory(bool keep) { keepInMemory_ = keep; }
  void close();

  bool enabled() const { return keepInMemory_ || file_ != nullptr; }

  // Records one event; `fields` must be a JSON object (or null for none).
  void emit(std::string_view kind, Json fields = Json::object());

  const std::vector<Json>& events() const { return memory_; }
  std::vector<Json> eventsOf(std::string_view kind) const;
  size_t count(std::string_view kind) const;
  void clearMemory() { memory_.clear(); }

 private:
  std::function<double()> gameTime_;
  std::function<std::uint64_t()> frame_;
  bool keepInMemory_ = false;
  std::unique_ptr<std::ofstream> file_;
  std::vector<Json> memory_;
};

}  // namespace velmora
