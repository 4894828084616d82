#pragma once

#include "core/decoration/Fader.h"

// A text that fades (see decoration::Fader). It fades whatever text its object shows
// (screen, world or canvas).
class TextFader : public decoration::Fader {
 public:
  void update() override;
};
