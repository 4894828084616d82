#include "platform/physics/ContactOrder.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace velmora {

namespace {

// Colliders and bodies count their entries into the world together.
std::uint32_t entryOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kTagCollider) {
    const ColliderState* s = static_cast<const Collider*>(o->getUserPointer())->internalState();
    return s ? s->serial : 0;
  }
  if (o->getUserIndex() == kTagBody) {
    const BodyState* s = static_cast<const Rigidbody*>(o->getUserPointer())->internalState();
    return s ? s->serial : 0;
  }
  return 0;
}

// The two sides in entry order, then the parts that touch (a compound's child, a mesh's
// triangle) for a pair that meets at several parts. Manifolds without points add nothing
// to the solve, so their place does not matter.
auto orderKey(const btPersistentManifold* m) {
  const std::uint32_t a = entryOf(m->getBody0()), b = entryOf(m->getBody1());
  int partA = -1, partB = -1;
  if (m->getNumContacts() > 0) {
    const btManifoldPoint& p = m->getContactPoint(0);
    partA = a <= b ? p.m_index0 : p.m_index1;
    partB = a <= b ? p.m_index1 : p.m_index0;
  }
  return std::make_tuple(std::min(a, b), std::max(a, b), partA, partB);
}

}  // namespace

btScalar OrderedContactSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                          btDispatcher* dispatcher) {
  std::sort(manifolds, manifolds + numManifolds,
            [](const btPersistentManifold* x, const btPersistentManifold* y) { return orderKey(x) < orderKey(y); });
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                         numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace velmora
