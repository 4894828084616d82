#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/present/Gui.h"

#include <string>

namespace velmora {
class GuiText;
}

// The other run-end board: world buttons "replay" and "home" under the main camera, and
// its own totals, "CoinsEarned" and the greatest distance "Distanceata", counted once per
// run when the runner has stopped.
class levelFail : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::GuiText> highTxt;   // "bestTxt"
  velmora::Ref<velmora::GuiText> Coins;     // "Coins"
  velmora::Ref<velmora::GuiText> Distance;  // "distanceTxt"
  int TotalCoins = 0;
  int TotalDistancePrev = 0;
  int TotalDistance = 0;
  int BestDistance = 0;
  bool tempBool = false;  // the run has been counted
  velmora::GuiStyle textStyle;
  velmora::GuiStyle textStyle2;
  // The font the scene names for the normal style; the headless GUI draws with its skin's.
  std::string _font;

  void start() override;
  void update() override;
  void onGUI() override;

 private:
  void countRun();
  void pressed(velmora::Vec2 position);
};
