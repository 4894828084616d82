#include "platform/engine/base/Trace.h"

namespace velmora {

void Trace::setClock(std::function<double()> gameTime, std::function<std::uint64_t()> frame) {
  gameTime_ = std::move(gameTime);
  frame_ = std::move(frame);
}

bool Trace::openFile(const std::filesystem::path& path, std::string* error) {
  auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
  if (!*f) {
    if (error) *error = "cannot write the trace file " + path.string();
    return false;
  }
  file_ = std::move(f);
  return true;
}

void Trace::close() {
  if (file_) file_->flush();
  file_.reset();
}

void Trace::emit(std::string_view kind, Json fields) {
  if (!enabled()) return;
  Json e = Json::object();
  e["t"] = gameTime_ ? gameTime_() : 0.0;
  e["frame"] = frame_ ? frame_() : 0;
  e["ev"] = kind;
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) e[k] = std::move(v);
  if (file_) *file_ << e.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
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
