/*
 * Stands between Bullet's dispatcher and two ways of testing a sphere against a box. The
 * constructor registers one Choice for each order of the shapes, and a Choice picks the algorithm
 * when the dispatcher asks for one for such a pair.
 */
#include "platform/physics/TriggerShapePairs.h"

namespace velmora {

btCollisionAlgorithm* TriggerShapePairs::Choice::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                          const btCollisionObjectWrapper* a,
                                                                          const btCollisionObjectWrapper* b) {
  // The wrappers of a compound's child carry the compound's own object, whose trigger
  // flag is the one that counts.
  const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
  return (trigger ? exact : general)->CreateCollisionAlgorithm(ci, a, b);
}

TriggerShapePairs::TriggerShapePairs(btCollisionConfiguration& config, btCollisionDispatcher& dispatcher) {
  // Bullet's algorithm takes the sphere as its first side unless told that the two are swapped.
  exactBoxSphere_.m_swapped = true;
  // Read from the configuration, which the registration below leaves alone, so a Choice does not
  // end up calling itself.
  sphereFirst_.general = config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  sphereFirst_.exact = &exactSphereBox_;
  boxFirst_.general = config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
  boxFirst_.exact = &exactBoxSphere_;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereFirst_);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxFirst_);
}

}  // namespace velmora
