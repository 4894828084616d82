#include "run/rotateKey.h"

#include "platform/engine/objects/Transform.h"

namespace {
constexpr float kDegreesPerFrame = 3;
}  // namespace

void rotateKey::update() { transform().rotate(velmora::Vec3{0, 1, 0}, kDegreesPerFrame, velmora::Space::Self); }
