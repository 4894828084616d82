/*
 * Adds the frame's time to its clock and blends by `fadeAmount`; a second call in one frame would
 * count that time twice.
 */
#include "core/decoration/Fader.h"

#include "core/decoration/FadeCurve.h"
#include "platform/engine/Engine.h"

namespace decoration {

float Fader::nextAlpha() {
  time_ += engine().time().deltaTime();
  return from + (to - from) * fadeAmount(time_, delay, duration, backAndForth);
}

}  // namespace decoration
