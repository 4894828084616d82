#pragma once

#include "core/decoration/Fader.h"

// A picture that fades (see decoration::Fader). It fades whatever picture its object shows
// (a world sprite, a GUI texture or a canvas image).
class SpriteFader : public decoration::Fader {
 public:
  void update() override;
};
