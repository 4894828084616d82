#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

// The water's surface: its main texture drifts one way and its detail texture the other
// way at half the pace, so the surface seems to flow.
class WaterSurfaceSimulation : public velmora::GameComponent {
 public:
  static constexpr const char* kMainTexture = "_MainTex";
  static constexpr const char* kDetailTexture = "_Detail";

  float Speed = 1;
  bool X = true;
  bool Y = true;
  velmora::Vec2 mainOffset{0, 0};
  velmora::Vec2 detailOffset{0, 0};

  void update() override;
};
