/*
 * Knows the black hole by its object's name, and deactivates the planet without destroying it.
 */
#include "demos/PlanetDestruction.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/physics/Collision.h"

void PlanetDestruction::onCollisionEnter(const velmora::Collision& collision) {
  if (collision.sceneObject && collision.sceneObject->name() == kBlackHole) sceneObject().setActive(false);
}
