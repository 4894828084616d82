#pragma once

// Internal to the physics layer: only its sources include Bullet.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace velmora {

class Rigidbody;

// Bullet's dynamics world with the passes that visit every object of the world each step
// narrowed to the bodies that need them. The layer already refreshes the bounds of every
// collider and body it moves, as it moves them; what Bullet moves itself are the dynamic
// bodies, so (with `boundsOnce`) its bounds pass refreshes only those, stretched over the
// motion to come as Bullet does. Kinematic bodies are visited from the layer's own list,
// which also holds those kept out of Bullet's world (a kinematic body with nothing solid,
// see PhysicsSettings::bodilessTriggers): they get their velocities and their sleep from
// the same calls Bullet would make.
class TunedWorld : public btDiscreteDynamicsWorld {
 public:
  TunedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* config, const std::vector<Rigidbody*>& bodies, bool boundsOnce);

  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;

 private:
  const std::vector<Rigidbody*>& bodies_;
  bool boundsOnce_;
};

}  // namespace velmora
