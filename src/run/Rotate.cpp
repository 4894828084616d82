/*
 * Keeps its own running angle from start on and writes it each frame, overriding other turns.
 */
#include "run/Rotate.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/Transform.h"

namespace {
constexpr float kDegreesPerSecond = 100;
}  // namespace

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
  angle.y += engine().time().deltaTime() * kDegreesPerSecond;
  transform().setEulerAngles(angle);
}
