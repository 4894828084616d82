#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Transform.h"

namespace velmora {
class SceneObject;
}  // namespace velmora

// A set of coins: once the runner is well past it, the collected coins come back, ready
// for the segment's next placement ahead.
class coinsVisibleCheck : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::SceneObject> coinSet;  // its own object
  float PlayerXpos = 0;                        // the runner's z - 150
  int tempNum = 0;                             // last draw

  void start() override;
  void update() override;

 private:
  // The set's position, asked for every frame and changed only when its segment is placed.
  velmora::PositionCopy where_;
};
