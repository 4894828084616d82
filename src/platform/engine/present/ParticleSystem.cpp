/*
 * Reads the emission point from the transform whenever asked, keeping no copy.
 */
#include "platform/engine/present/ParticleSystem.h"

#include "platform/engine/objects/Transform.h"

namespace velmora {

Vec3 ParticleSystem::position() const { return transform().position(); }

}  // namespace velmora
