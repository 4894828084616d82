#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The run's coin counter and its display.
class Gui_PlayArea : public velmora::Component {
 public:
  static velmora::Ref<Gui_PlayArea> mee;
  static velmora::Ref<Gui_PlayArea> gui;
  static bool gamePause;

  int Coins = 0;  // coins collected since the game scene opened
};
