#include "platform/engine/present/Animation.h"

#include "platform/engine/Engine.h"

namespace velmora {

void Animation::addClip(std::string name, float length, bool loop) {
  if (const int i = findClip(name); i >= 0) {
    clips_[static_cast<size_t>(i)] = Clip{std::move(name), length, loop};
    return;
  }
  clips_.push_back(Clip{std::move(name), length, loop});
}

int Animation::findClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animation::play(std::string_view name) {
  const int i = findClip(name);
  if (i < 0) {
    engine().log().warn("animation of {}: no clip named '{}'", this->name(), name);
    return false;
  }
  current_ = i;
  startedAt_ = engine().time().time();
  return true;
}

void Animation::stop() { current_ = -1; }

bool Animation::isPlaying() const {
  if (current_ < 0) return false;
  const Clip& c = clips_[static_cast<size_t>(current_)];
  return c.loop || engine().time().time() - startedAt_ < static_cast<double>(c.length);
}

bool Animation::isPlaying(std::string_view name) const {
  return isPlaying() && clips_[static_cast<size_t>(current_)].name == name;
}

std::string_view Animation::currentClip() const {
  return isPlaying() ? std::string_view(clips_[static_cast<size_t>(current_)].name) : std::string_view{};
}

}  // namespace velmora
