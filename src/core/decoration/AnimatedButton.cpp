/*
 * Pulses the object's scale along a cosine, starting from the scale it had at start.
 */
#include "core/decoration/AnimatedButton.h"

#include "platform/engine/Engine.h"

#include <cmath>
#include <numbers>

void AnimatedButton::start() { rest_ = transform().localScale(); }

void AnimatedButton::update() {
  time_ += engine().time().deltaTime();
  // A period of 0 or less holds the button at rest.
  const float phase = period > 0 ? time_ / period : 0;
  // k is 0 at phase 0, 1 at 0.5 and 0 again at 1, so a pulse begins without a jump.
  const float k = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase);
  transform().setLocalScale(rest_ + swell * k);
}
