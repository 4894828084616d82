/*
 * Swings an object along a sine between two points fixed at start; at clock 0 the blend is 0.5,
 * the midpoint.
 */
#include "run/pingPongMove.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/Transform.h"

#include <cmath>

void pingPongMove::start() {
  const velmora::Vec3 origin = transform().position();
  from_ = origin + startPos;
  to_ = origin + endPos;
}

void pingPongMove::update() {
  const auto clock = static_cast<float>(engine().time().time());
  const float t = (std::sin(clock * speed) * factor + 1) / 2;
  transform().setPosition(velmora::math::lerp(from_, to_, t));
}
