#pragma once

#include "platform/app/GameComponent.h"

// A planet of the gravity demo: it is gone once it touches the black hole.
class PlanetDestruction : public velmora::GameComponent {
 public:
  static constexpr const char* kBlackHole = "Blackhole";

  void onCollisionEnter(const velmora::Collision& collision) override;
};
