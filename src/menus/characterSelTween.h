#pragma once

#include "core/SceneFlow.h"

#include <string>

// The swipe character selection. The menu and the selection screens hand the chosen
// runner template ("Player1" ... "Player7") to the game scene through `charSelected`;
// empty means "Player1". The scene flow keeps it, below the menus and the run.
class characterSelTween {
 public:
  static inline std::string& charSelected = SceneFlow::charSelected;
};
