#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace velmora {
class GuiText;
}

// The save-me board's second countdown: from 100 down to 0, one step every second frame
// after the first ten. The count is shared: a second save-me board in the same run goes
// on from where the first one stopped.
class forsaveMe : public velmora::Component {
 public:
  static int hidude;

  velmora::Ref<velmora::GuiText> decrease;
  int stopTimer = 0;

  void start() override;
  void update() override;
};
