#include "platform/physics/TunedWorld.h"

#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

namespace velmora {

TunedWorld::TunedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* config, const std::vector<Rigidbody*>& bodies, bool boundsOnce)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies), boundsOnce_(boundsOnce) {}

void TunedWorld::updateAabbs() {
  if (!boundsOnce_ || m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (const Rigidbody* b : bodies_) {
    btRigidBody& body = *b->internalState()->body;
    if (!body.isStaticOrKinematicObject() && body.getBroadphaseHandle() && body.isActive()) updateSingleAabb(&body);
  }
}

void TunedWorld::saveKinematicState(btScalar timeStep) {
  for (const Rigidbody* b : bodies_) {
    btRigidBody& body = *b->internalState()->body;
    if (body.isKinematicObject() && body.getActivationState() != ISLAND_SLEEPING) body.saveKinematicState(timeStep);
  }
}

void TunedWorld::updateActivationState(btScalar timeStep) {
  btDiscreteDynamicsWorld::updateActivationState(timeStep);
  // What Bullet's pass does for a kinematic body, for those outside its world.
  for (const Rigidbody* b : bodies_) {
    btRigidBody& body = *b->internalState()->body;
    if (body.getBroadphaseHandle() || !body.isKinematicObject()) continue;
    body.updateDeactivation(timeStep);
    if (body.wantsSleeping())
      body.setActivationState(ISLAND_SLEEPING);
    else if (body.getActivationState() != DISABLE_DEACTIVATION)
      body.setActivationState(ACTIVE_TAG);
  }
}

}  // namespace velmora
