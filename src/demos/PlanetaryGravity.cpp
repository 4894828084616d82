#include "demos/PlanetaryGravity.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>

void PlanetaryGravity::start() {
  if (auto* body = sceneObject().getComponent<velmora::Rigidbody>()) body->setMass(Mass);
}

void PlanetaryGravity::fixedUpdate() {
  const velmora::Vec3 centre = transform().position();
  for (velmora::Collider* collider : app().physics().overlapSphere(centre, RangeOfGravity, layerMask)) {
    auto* body = collider->sceneObject().getComponent<velmora::Rigidbody>();
    if (!body) continue;
    const velmora::Vec3 d = centre - body->position();
    const float squared = glm::dot(d, d);
    // A body at the very centre (the attractor's own, among others) has no direction to
    // be pulled in; dividing by its zero distance would give it no number at all.
    if (squared <= 0) continue;
    velmora::Vec3 force = d * (G * body->mass() * Mass) / squared;
    if (gravityType == AntiGravity) force = -force;
    body->addForce(force);
  }
}
