#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"

namespace velmora {

// An effect emitting from its transform's position (rain, snow, a splash). Headless it
// is its play state and its look, which a window draws: up to `maxParticles` particles
// of `startSize` (world units) and `startColor`, moving at `startSpeed` along `direction`
// (world space) through a box of `shapeSize` around the position, each one `lifetime`
// seconds long.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = false;
  int maxParticles = 60;
  Color startColor{1, 1, 1, 1};
  float startSize = 0.4f;
  float startSpeed = 4;
  float lifetime = 2;
  Vec3 direction{0, 1, 0};
  Vec3 shapeSize{4, 4, 4};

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
