#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class Transform;
}  // namespace velmora

// Bobs its object up and down about `yCenter`, `hight` from bottom to top.
class pingPong2 : public velmora::GameComponent {
 public:
  int hight = 10;
  float yCenter = 0;
  velmora::Ref<velmora::Transform> attacher;  // the child "SmashBoxAttacher"

  void start() override;
  void update() override;
};
