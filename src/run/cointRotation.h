#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"
#include "run/PassRecord.h"

#include <string>

namespace velmora {
class Collider;
class Transform;
}  // namespace velmora

// A coin: spins (its transform keeps the spin, see Transform::spin, so the turn costs
// nothing a frame; it stands still while the coin is switched off), flies to the rider
// while a magnet is on, and goes back to its place in
// the set when the runner takes it, so the set can show it again on its next placement.
class cointRotation : public velmora::GameComponent {
  // Its own position and where the magnet pulls it, both kept apart from it (see
  // PassRecord); first, as `player` is the one kept there.
  PassRecord pass_;

 public:
  float rotVal = 0;                                          // spin, degrees per frame; drawn on start
  velmora::Ref<velmora::Transform>& player = pass_->runner;  // where the magnet pulls the coin
  float range = 0;                                           // distance to `player` as of its last look
  velmora::Vec3 oldPos{0, 0, 0};                             // local position in the set at start

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  // The update has work only while a magnet is on,
  const bool* updateGate() const override;
  // and then only with the runner near, or the magnet's icon not yet over it.
  UpdateTest updateTest() const override;
  void onTriggerEnter(velmora::Collider& other) override;

  velmora::Routine wait(std::string str);
};
