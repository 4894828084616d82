/*
 * The first contact schedules DeactivatePhysics() by name; that stops the body, switches its
 * collider off and starts the wait that ends in the object's destruction.
 */
#include "demos/DestroyProjectile.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

const velmora::MethodTable& DestroyProjectile::callableMethods() {
  // The string is the name invoke() asks for, so the two must change together.
  static const velmora::MethodTable t{"DestroyProjectile",
                                      {velmora::method("DeactivatePhysics", &DestroyProjectile::DeactivatePhysics)}};
  return t;
}

// Not inside the contact: the body is changed once the physics step is over.
void DestroyProjectile::onCollisionEnter(const velmora::Collision&) {
  // Further contacts before the collider is off would otherwise schedule the stop and the removal
  // again.
  if (landed_) return;
  landed_ = true;
  invoke("DeactivatePhysics", 0);
}

void DestroyProjectile::DeactivatePhysics() {
  if (auto* body = sceneObject().getComponent<velmora::Rigidbody>()) {
    body->setConstraints(velmora::kFreezeAll);
    body->setIsKinematic(true);
  }
  if (auto* collider = sceneObject().getComponent<velmora::Collider>()) collider->setEnabled(false);
  startRoutine(removeLater());
}

velmora::Routine DestroyProjectile::removeLater() {
  co_await velmora::WaitSeconds{kLingerSeconds};
  engine().destroy(sceneObject());
}
