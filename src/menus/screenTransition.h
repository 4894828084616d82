#pragma once

#include "platform/app/GameComponent.h"

#include <string_view>

// A leftover transition: every frame it asks for a cyan fade into "QV5KLevel-1Change";
// the fader takes one request at a time, so one transition runs after the other.
class screenTransition : public velmora::GameComponent {
 public:
  static constexpr std::string_view kTargetScene = "QV5KLevel-1Change";
  static constexpr float kFadeSeconds = 1;

  void update() override;
};
