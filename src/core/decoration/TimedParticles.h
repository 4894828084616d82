#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

namespace velmora {
class ParticleSystem;
}

// An effect that goes off by itself: every `interval` seconds its particles play for
// `burst` seconds.
class TimedParticles : public velmora::GameComponent {
 public:
  float interval = 3;
  float burst = 0.5f;
  velmora::Ref<velmora::ParticleSystem> particles;  // its object's when not set

  void start() override;

 private:
  velmora::Routine bursts();
};
