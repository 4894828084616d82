#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/schedule/Routine.h"

// A launched projectile: where it first lands it stays, dead still, and is gone 5 s later.
class DestroyProjectile : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  static constexpr float kLingerSeconds = 5;

  void onCollisionEnter(const velmora::Collision& collision) override;
  void DeactivatePhysics();

 private:
  velmora::Routine removeLater();
  bool landed_ = false;
};
