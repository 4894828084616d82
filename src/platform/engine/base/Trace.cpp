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
  // A frame's lines go out in one write at its end.
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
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

bool Trace::close(std::string* error) {
  if (file_) {
    if (std::fflush(file_) != 0) writeFailed(errno);
    if (std::fclose(file_) != 0) writeFailed(errno);
    file_ = nullptr;
    unflushed_ = false;
  }
  if (failed() && error) *error = error_;
  return !failed();
}

void Trace::endFrame() {
  if (!unflushed_ || !flushEveryFrame_) return;
  unflushed_ = false;
  if (std::fflush(file_) != 0) writeFailed(errno);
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
    std::string line = e.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size())
      writeFailed(errno);
    else
      unflushed_ = true;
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
