#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class Rigidbody;
}

// The buoyancy demo's hand (on the camera): what a press picks out of the water (or
// above it) follows the finger at the distance it was picked at, held still, and is let
// go where the finger lifts.
class TouchAndDrag : public velmora::GameComponent {
 public:
  static constexpr const char* kHint = "Select and drag";

  velmora::Ref<velmora::Rigidbody> selected;
  float distance = 0;

  void update() override;
  void onGUI() override;

 private:
  void letGo();
  unsigned heldConstraints_ = 0;
};
