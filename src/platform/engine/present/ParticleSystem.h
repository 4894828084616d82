#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/base/Math.h"

namespace velmora {

// An effect emitting from its transform's position (rain, snow, a splash). Headless it
// is its play state.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = false;

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  Vec3 position() const;

  void awake() override {
    if (playOnAwake) playing_ = true;
  }

 private:
  bool playing_ = false;
};

}  // namespace velmora
