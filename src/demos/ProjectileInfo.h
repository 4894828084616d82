#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

// What a launched projectile was sent off with, written by the launcher.
class ProjectileInfo : public velmora::GameComponent {
 public:
  velmora::Vec3 EulerAngles{0, 0, 0};
  float FlightTime = 0;
  float MaximumHeightReached = 0;
};
