#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace velmora {
class Collider;
class Rigidbody;
}  // namespace velmora

class BuoyancyFluid;

// Something that floats: below the level of the fluid it is in it is lifted by the weight
// of the fluid its volume pushes aside, and the fluid's drag slows it. Out of the
// camera's sight its physics rests, so objects nobody sees cost nothing.
class BuoyancyObject : public velmora::GameComponent {
 public:
  bool DeactiveUponInvisibiltiy = true;
  float mass = 0;
  float DensityOfFluid = 1;
  float OriginalDrag = 0;
  bool isFluid = false;
  velmora::Ref<BuoyancyFluid> fluid;
  velmora::Vec3 LevelOfWater{0, 0, 0};
  float volume = 0;
  float LocalScaleMultiplier = 1;
  velmora::Vec3 savedVelocity{0, 0, 0};

  // The enclosed volume of a closed triangle mesh (three indices a triangle).
  static float meshVolume(const std::vector<velmora::Vec3>& vertices, const std::vector<std::uint32_t>& indices);
  // The lift at this mass, fluid density and volume, under that gravity.
  static velmora::Vec3 lift(velmora::Vec3 gravity, float mass, float density, float volume);

  bool physicsOn() const { return physicsOn_; }

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(velmora::Collider& other) override;
  void onTriggerExit(velmora::Collider& other) override;

 private:
  bool visible() const;
  void setPhysics(bool on);
  velmora::Rigidbody* body() const;

  bool physicsOn_ = true;
  bool seen_ = false;
};
