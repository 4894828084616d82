#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class GuiText;
}  // namespace velmora

// The run's coin counter and its display.
class Gui_PlayArea : public velmora::GameComponent {
 public:
  static velmora::Ref<Gui_PlayArea> mee;
  static velmora::Ref<Gui_PlayArea> gui;
  static bool gamePause;

  velmora::Ref<velmora::GuiText> coinsTxt;  // shows "Coins : <Coins>"
  int Coins = 0;                            // coins collected since the game scene opened

  void start() override;
  void update() override;
};
