#pragma once

#include "platform/app/GameComponent.h"

// A text that fades: from one alpha to another over `duration` after `delay`, once or
// back and forth. It fades whatever text its object shows (screen, world or canvas).
class TextFader : public velmora::GameComponent {
 public:
  float from = 0;
  float to = 1;
  float duration = 1;
  float delay = 0;
  bool backAndForth = true;

  void update() override;

 private:
  float time_ = 0;
};
