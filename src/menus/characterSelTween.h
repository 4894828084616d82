#pragma once

#include <string>

// The swipe character selection. The menu and the selection screens hand the chosen
// runner template ("Player1" ... "Player7") to the game scene through `charSelected`;
// empty means "Player1".
class characterSelTween {
 public:
  static std::string charSelected;
};
