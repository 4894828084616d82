#pragma once

#include <cmath>

namespace decoration {

// How far a fade has come at `t` seconds: nothing until `delay`, then up to 1 over
// `duration`; one that goes back and forth then returns to 0 over as long again, and so
// on. A fade of no duration is at once complete.
inline float fadeAmount(float t, float delay, float duration, bool backAndForth) {
  if (t < delay) return 0;
  if (duration <= 0) return 1;
  const float run = (t - delay) / duration;
  if (!backAndForth) return run < 1 ? run : 1;
  const float lap = std::fmod(run, 2.0f);
  return lap <= 1 ? lap : 2 - lap;
}

}  // namespace decoration
