#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

#include <optional>
#include <string>

// The projectile demo's launcher: a tap on the ground sends a projectile at the speed set
// in the text field on the trajectory that lands on the tapped point, the low one or,
// when asked, the high one.
class ProjectileController : public velmora::GameComponent {
 public:
  static constexpr const char* kOutOfRange = "Out Of Range!!!";

  float MaxSpeed = 50;
  bool loadAngleMoreThan45 = false;
  bool ShowInfo = false;
  bool isInsideOfRange = true;
  std::string info;
  float TimeShooted = 0;
  std::string projectileTemplate = "Projectile";
  float velocity = 10;  // kept for the scene; the speed is MaxSpeed

  // The launch angle in degrees for a target that far, the high one when asked; none
  // when the speed cannot reach it.
  std::optional<float> launchAngle(float distance) const;
  // Launches towards the point, as a tap on it does.
  void launchAt(velmora::Vec3 target);

  void update() override;
  void onGUI() override;

  const std::string& speedText() const { return speedText_; }

 private:
  float gravity() const;

  std::string speedText_ = "50";
};
