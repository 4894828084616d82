/*
 * Adds each frame's turn to the current rotation and keeps no angle itself.
 */
#include "run/RotateOld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/Transform.h"

void RotateOld::update() {
  transform().rotate(velmora::Vec3{0, 1, 0}, speed * engine().time().deltaTime(), velmora::Space::Self);
}
