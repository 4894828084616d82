#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class GuiText;
}

// The save-me board's second countdown: from 100 down to 0, one step every second frame
// after the first ten. The count is shared: a second save-me board in the same run goes
// on from where the first one stopped.
class forsaveMe : public velmora::GameComponent {
 public:
  static int hidude;

  velmora::Ref<velmora::GuiText> decrease;
  int stopTimer = 0;

  void start() override;
  void update() override;
};
