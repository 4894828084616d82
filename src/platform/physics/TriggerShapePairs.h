#pragma once

// Internal to the physics layer (and to the benchmark's bare copy of its world): only
// sources that include Bullet include this.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace velmora {

// A sphere and a box where one of the two is a trigger meet in Bullet's exact sphere-box
// test, not in its general convex one. A trigger pair is only asked whether the two
// overlap, and an animal at rest in the water or a bite inside a wood volume is a sphere
// deep inside a box: the general test then works out the penetration with its expanding
// polytope every step, at many times the price of the exact test, for a depth nobody
// reads. Both tests see the box rounded by its margin, so they agree on the overlap.
// Solid pairs keep the general test, and with it the contacts the game was tuned on.
class TriggerShapePairs {
 public:
  // Registers the choice with the dispatcher; the object must outlive the pairs the
  // dispatcher makes (those of the world it serves).
  TriggerShapePairs(btCollisionConfiguration& config, btCollisionDispatcher& dispatcher);
  TriggerShapePairs(const TriggerShapePairs&) = delete;
  TriggerShapePairs& operator=(const TriggerShapePairs&) = delete;

 private:
  struct Choice : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* general = nullptr;  // the configuration's own
    btCollisionAlgorithmCreateFunc* exact = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };
  btSphereBoxCollisionAlgorithm::CreateFunc exactSphereBox_;
  btSphereBoxCollisionAlgorithm::CreateFunc exactBoxSphere_;
  Choice sphereFirst_;
  Choice boxFirst_;
};

}  // namespace velmora
