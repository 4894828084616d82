/*
 * Answers the position from the transform on each call.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/Transform.h"

namespace velmora {

Vec3 ParticleSystem::position() const { return transform().position(); }

}  // namespace velmora
