#pragma once

#include "platform/app/GameComponent.h"

// A candle's or a lantern's light: its brightness wavers below the light's own, never
// regularly, by up to `flicker` of it.
class CandleLight : public velmora::GameComponent {
 public:
  float flicker = 0.3f;  // the deepest dip, a share of the brightness
  float speed = 1;       // how fast it wavers

  void start() override;
  void update() override;

  // The dip at `t` seconds, 0 to 1: three waves whose periods never line up, so the
  // flame never settles into a beat; the same for the same time, so a play repeats.
  static float waver(float t);

 private:
  float brightness_ = 1;
  float time_ = 0;
};
