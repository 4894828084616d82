#pragma once

#include "platform/engine/Component.h"

// Resets the level-fail ad counter "TempForAd" on its first frame.
class TempPrefs : public velmora::Component {
 public:
  static constexpr std::string_view TempForAd = "TempForAd";
  void start() override;
};
