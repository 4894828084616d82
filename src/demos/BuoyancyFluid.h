#pragma once

#include "platform/app/GameComponent.h"

// A volume of fluid (tagged "Fluid"): what floats in it is lifted by its density and
// slowed by its drag.
class BuoyancyFluid : public velmora::GameComponent {
 public:
  static constexpr const char* kTag = "Fluid";

  float DensityOfFluid = 1;
  float DragMultiplier = 2;
  float AngularDragMultiplier = 2;

  void start() override;
};
