#pragma once

// Internal to the physics layer: only its sources include Bullet.

#include <btBulletDynamicsCommon.h>

namespace velmora {

// Bullet's solver meets a body's contacts in the order of its list of contact manifolds,
// after an unstable sort of the whole world's list by island; that list follows the order
// in which the broadphase happened to find its pairs. Where a body rests on two pieces at
// once (the runner crossing from one piece of track to the next) the order decides how the
// friction is shared between them, to the last bit of the body's speed. This solver first
// puts every group of contacts in one fixed order, by the order in which the two sides
// entered the world, so the motion depends on what touches what and never on how Bullet
// keeps its books (the shape of its tree, when it pairs, which objects it holds).
class OrderedContactSolver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
};

}  // namespace velmora
