#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

class PlanetaryGravity;

// The gravity demo's controls: reset, the type of gravity, the black hole's mass and
// range.
class GravityGUI : public velmora::GameComponent {
 public:
  velmora::Ref<PlanetaryGravity> BlackHoleGravity;

  void update() override;
  void onGUI() override;
};
