#include "platform/physics/TunedWorld.h"

#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>

namespace velmora {

// Bullet's island manager walks every object of the world twice a step, the statics
// included, though only bodies join islands: each pass gives a static collider (or a
// trigger carried by a body, which is a plain object too) the same values, island -1 and
// companion -2 at the end of the step, which nothing else in a step writes (the solver
// numbers rigid bodies only). Once a full pass has given them those, the passes here
// visit the rigid bodies alone, in the order of the world's array as Bullet does, and
// number the islands the same. Any object in or out of the world, which can reorder the
// array and leaves the newcomer unvisited, brings a full pass of Bullet's own first.
class BodyIslands : public btSimulationIslandManager {
 public:
  explicit BodyIslands(const std::vector<Rigidbody*>& bodies) : bodies_(bodies) {}
  void worldChanged() { fullPass_ = true; }

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    if (fullPass_) {
      visited_.clear();
      // As much room as the layer's own list of bodies has, so a branch of the scene
      // coming in takes nothing from the heap here unless that list had to grow too.
      visited_.reserve(bodies_.capacity());
      const btCollisionObjectArray& objects = world->getCollisionObjectArray();
      for (int i = 0; i < objects.size(); ++i)
        if (btRigidBody::upcast(objects[i]) || !objects[i]->isStaticOrKinematicObject()) visited_.push_back(objects[i]);
      btSimulationIslandManager::updateActivationState(world, dispatcher);
      return;
    }
    int index = 0;
    for (btCollisionObject* o : visited_) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* world) override {
    if (fullPass_) {
      btSimulationIslandManager::storeIslandActivationState(world);
      fullPass_ = false;
      return;
    }
    int index = 0;
    for (btCollisionObject* o : visited_) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  const std::vector<Rigidbody*>& bodies_;
  bool fullPass_ = true;
  std::vector<btCollisionObject*> visited_;  // in the order of the world's array
};

TunedWorld::TunedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* config, const std::vector<Rigidbody*>& bodies, bool boundsOnce,
                       bool islandsOfBodies)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies), boundsOnce_(boundsOnce) {
  if (!islandsOfBodies) return;
  // Made and freed as Bullet makes and frees its own (the world owns it).
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  islands_ = new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(bodies);
  m_islandManager = islands_;
}

void TunedWorld::worldChanged() {
  if (islands_) islands_->worldChanged();
}

void TunedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  worldChanged();
}

void TunedWorld::removeCollisionObject(btCollisionObject* object) {
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  worldChanged();
}

void TunedWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  worldChanged();
}

void TunedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  worldChanged();
}

void TunedWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  worldChanged();
}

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
