#pragma once

#include "platform/engine/objects/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The legacy player of named clips: one clip plays at a time, on the game clock; a
// looped clip plays until stopped or replaced, another for its length.
class Animation : public Component {
 public:
  void addClip(std::string name, float length = 1, bool loop = false);
  bool hasClip(std::string_view name) const { return findClip(name) >= 0; }

  // Starts the clip from its beginning; an unknown name is a diagnostic and changes
  // nothing.
  bool play(std::string_view name);
  void stop();
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // The clip last played, while it plays; empty otherwise.
  std::string_view currentClip() const;

 private:
  struct Clip {
    std::string name;
    float length;
    bool loop;
  };
  int findClip(std::string_view name) const;

  std::vector<Clip> clips_;
  int current_ = -1;
  double startedAt_ = 0;  // game clock
};

}  // namespace velmora
