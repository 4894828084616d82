#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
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
//
// A file gets each frame's lines in one write at the end of that frame (the engine calls
// endFrame()) and none before, however long they are: a game killed mid-play loses at most
// the frame in progress, and what the file holds of a frame happened, store writes
// included (a grant's writes reach the store together, within their frame). A file that stops
// taking lines (a full disk) is noted with its cause, and nothing more is written to it.
class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // The game clock and frame counter stamped on every event.
  void setClock(std::function<double()> gameTime, std::function<std::uint64_t()> frame);

  bool openFile(const std::filesystem::path& path, std::string* error = nullptr);
  void keepInMemory(bool keep) { keepInMemory_ = keep; }
  // Closes the file; false (and `error`) when any of its lines could not be written.
  bool close(std::string* error = nullptr);
  // Hands the frame's lines to the file. Off, lines wait in the buffer until it fills
  // (only for measuring what the per-frame flush costs).
  void endFrame();
  void setFlushEveryFrame(bool flush) { flushEveryFrame_ = flush; }
  // The file refused a line: the trace is cut, and `error()` says why.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Someone who sees each event as it is recorded (a window's inspector), or none.
  void setWatcher(std::function<void(const Json&)> watcher) { watcher_ = std::move(watcher); }

  bool enabled() const { return keepInMemory_ || file_ != nullptr || watcher_ != nullptr; }

  // Records one event; `fields` must be a JSON object (or null for none).
  void emit(std::string_view kind, Json fields = Json::object());

  const std::vector<Json>& events() const { return memory_; }
  std::vector<Json> eventsOf(std::string_view kind) const;
  size_t count(std::string_view kind) const;
  void clearMemory() { memory_.clear(); }

 private:
  std::function<double()> gameTime_;
  std::function<std::uint64_t()> frame_;
  void writeFailed(int err);
  void writeOut();
  static constexpr size_t kUnflushedLimit = 1 << 16;

  bool keepInMemory_ = false;
  bool flushEveryFrame_ = true;
  std::string frameLines_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::string error_;
  std::function<void(const Json&)> watcher_;
  std::vector<Json> memory_;
};

}  // namespace velmora
