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
//
// With `islandsOfBodies`, the islands' books of each step visit the world's bodies alone
// (see BodyIslands in the source), not every static collider as well.
class TunedWorld : public btDiscreteDynamicsWorld {
 public:
  TunedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* config, const std::vector<Rigidbody*>& bodies, bool boundsOnce,
             bool islandsOfBodies);

  void updateAabbs() override;

  // Every way in and out of the world, so the islands' books hear of each change of it.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;

 private:
  void worldChanged();

  const std::vector<Rigidbody*>& bodies_;
  bool boundsOnce_;
  class BodyIslands* islands_ = nullptr;  // the island manager, when it is ours
};

}  // namespace velmora
