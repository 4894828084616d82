#include "run/rotateKey.h"

#include "platform/engine/objects/Transform.h"

namespace {
constexpr float kDegreesPerFrame = 3;
}  // namespace

// The first turn is the start frame's, as the first update's would be; switched on again,
// the key turns on from the next frame.
void rotateKey::start() { transform().spin(velmora::Vec3{0, 1, 0}, kDegreesPerFrame, true); }

void rotateKey::onEnable() {
  if (started()) transform().spin(velmora::Vec3{0, 1, 0}, kDegreesPerFrame);
}

void rotateKey::onDisable() { transform().stopSpin(); }
