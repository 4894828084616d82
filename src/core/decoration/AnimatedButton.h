#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

// A button that draws the eye: it swells and settles back, again and again. It pulses
// its object's scale; on a GUI texture that is the scale offset, so the button grows
// about its centre.
class AnimatedButton : public velmora::GameComponent {
 public:
  velmora::Vec3 swell{0.1f, 0.1f, 0.1f};  // added to the scale at the top of a pulse
  float period = 1.2f;                    // seconds a pulse

  void start() override;
  void update() override;

 private:
  velmora::Vec3 rest_{1, 1, 1};
  float time_ = 0;
};
