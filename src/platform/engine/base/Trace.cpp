#include "platform/engine/base/Trace.h"

#include <cerrno>
#include <cstring>

namespace velmora {

void Trace::setClock(std::function<double()> gameTime, std::function<std::uint64_t()> frame) {
  gameTime_ = std::move(gameTime);
  frame_ = std::move(frame);
}

Trace::~Trace() { close(); }

bool Trace::openFile(const std::filesystem::path& path, std::string* error) {
  close();
  std::error_code ec;
  // fopen takes a folder for writing only to fail on the first line.
  std::FILE* f = std::filesystem::is_directory(path, ec) ? nullptr : std::fopen(path.c_str(), "we");
  if (!f) {
    const int err = std::filesystem::is_directory(path, ec) ? EISDIR : errno;
    if (error) *error = "cannot write the trace file " + path.string() + ": " + std::strerror(err);
    return false;
  }
  // The frame's lines are gathered in `frameLines_` and handed over whole at its end.
  std::setvbuf(f, nullptr, _IONBF, 0);
  file_ = f;
  path_ = path;
  error_.clear();
  return true;
}

void Trace::writeFailed(int err) {
  if (error_.empty())
    error_ = "the trace file " + path_.string() + " could not be written (" + std::strerror(err) +
             "); the trace is cut there";
}

void Trace::writeOut() {
  if (frameLines_.empty()) return;
  if (!failed() && std::fwrite(frameLines_.data(), 1, frameLines_.size(), file_) != frameLines_.size())
    writeFailed(errno);
  frameLines_.clear();
}

bool Trace::close(std::string* error) {
  if (file_) {
    writeOut();
    if (std::fclose(file_) != 0) writeFailed(errno);
    file_ = nullptr;
  }
  if (failed() && error) *error = error_;
  return !failed();
}

void Trace::endFrame() {
  // Off, the lines wait until a good share of a buffer has gathered, still only at the end
  // of a frame.
  if (!file_ || (!flushEveryFrame_ && frameLines_.size() < kUnflushedLimit)) return;
  writeOut();
}

void Trace::emit(std::string_view kind, Json fields) {
  if (!enabled()) return;
  Json e = Json::object();
  e["t"] = gameTime_ ? gameTime_() : 0.0;
  e["frame"] = frame_ ? frame_() : 0;
  e["ev"] = kind;
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) e[k] = std::move(v);
  if (file_ && !failed()) {
    frameLines_ += e.dump(-1, ' ', false, Json::error_handler_t::replace);
    frameLines_ += '\n';
  }
  if (watcher_) watcher_(e);
  if (keepInMemory_) memory_.push_back(std::move(e));
}

std::vector<Json> Trace::eventsOf(std::string_view kind) const {
  std::vector<Json> out;
  for (const Json& e : memory_)
    if (e["ev"] == kind) out.push_back(e);
  return out;
}

size_t Trace::count(std::string_view kind) const {
  size_t n = 0;
  for (const Json& e : memory_)
    if (e["ev"] == kind) ++n;
  return n;
}

}  // namespace velmora
