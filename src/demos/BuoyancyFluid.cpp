/*
 * Turns the volume's collider into a trigger, so bodies can pass into it.
 */
#include "demos/BuoyancyFluid.h"

#include "platform/physics/Collider.h"

void BuoyancyFluid::start() {
  if (auto* volume = sceneObject().getComponent<velmora::Collider>()) volume->setIsTrigger(true);
}
