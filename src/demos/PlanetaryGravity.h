#pragma once

#include "platform/app/GameComponent.h"
#include "platform/physics/PhysicsTypes.h"

#include <string_view>

// A centre of gravity (the black hole): each physics step it pulls every body within its
// range towards itself, or pushes them away when set to anti-gravity.
class PlanetaryGravity : public velmora::GameComponent {
 public:
  enum GravityType { Gravity = 0, AntiGravity = 1 };

  float RangeOfGravity = 10;
  float Mass = 1;
  velmora::LayerMask layerMask = velmora::kAllLayers;
  GravityType gravityType = Gravity;
  float G = 1;

  static std::string_view typeName(GravityType type) { return type == AntiGravity ? "AntiGravity" : "Gravity"; }

  void start() override;
  void fixedUpdate() override;
};
