#pragma once

#include "platform/app/GameComponent.h"

// The demo selection screen: one button for each physics demo.
class SelectionScript : public velmora::GameComponent {
 public:
  static constexpr const char* kGravityButton = "Gravity/AntiGravity (Attraction force/Replusion force)";
  static constexpr const char* kProjectileButton = "Projectile (Same altitute only)";
  static constexpr const char* kBuoyancyButton = "Buoyancy";

  void onGUI() override;
};
