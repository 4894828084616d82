#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

#include <string>

// Builds a wall from one brick: the brick named "MainBrick" lays `LengthTimes` columns
// of `HeightTimes` copies of itself along its forward direction. The copies come from
// the brick's template and are named as clones, so they build nothing themselves.
class WallCreator : public velmora::GameComponent {
 public:
  static constexpr const char* kMainBrick = "MainBrick";
  static constexpr float kBrickSize = 5;

  int LengthTimes = 10;
  int HeightTimes = 10;
  velmora::Vec3 lastLoc{0, 0, 0};
  // The template the brick was made from.
  std::string brickTemplate = kMainBrick;

  void start() override;
};
