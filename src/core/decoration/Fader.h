#pragma once

#include "platform/app/GameComponent.h"

namespace decoration {

// What the picture and text faders share: from one alpha to another over `duration` after
// `delay`, once or back and forth, counted on the game's clock.
class Fader : public velmora::GameComponent {
 public:
  float from = 0;
  float to = 1;
  float duration = 1;
  float delay = 0;
  bool backAndForth = true;

 protected:
  // The alpha for this frame; call once per update.
  float nextAlpha();

 private:
  float time_ = 0;
};

}  // namespace decoration
