#pragma once

#include "platform/app/GameComponent.h"

// Resets the level-fail ad counter "TempForAd" on its first frame.
class TempPrefs : public velmora::GameComponent {
 public:
  static constexpr std::string_view TempForAd = "TempForAd";
  void start() override;
};
