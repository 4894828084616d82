/*
 * Dims the object's light by a wavering share, reckoned from the brightness found at start, so the
 * dips never add up.
 */
#include "core/decoration/CandleLight.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Light.h"

#include <cmath>

float CandleLight::waver(float t) {
  const float sum = std::sin(t * 7.3f) + 0.6f * std::sin(t * 13.1f + 1.7f) + 0.4f * std::sin(t * 23.9f + 4.1f);
  return (sum / 2.0f + 1) / 2;  // the waves together lie within -2 and 2
}

void CandleLight::start() {
  if (auto* light = sceneObject().getComponent<velmora::Light>()) brightness_ = light->intensity;
}

void CandleLight::update() {
  // Speed scales the time step, not the total, so changing it during play alters the pace without
  // a jump in brightness.
  time_ += engine().time().deltaTime() * speed;
  if (auto* light = sceneObject().getComponent<velmora::Light>())
    light->intensity = brightness_ * (1 - flicker * waver(time_));
}
