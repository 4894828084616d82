#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace velmora {
class Transform;
}  // namespace velmora

// Bobs its object up and down about `yCenter`, `hight` from bottom to top.
class pingPong2 : public velmora::Component {
 public:
  int hight = 10;
  float yCenter = 0;
  velmora::Ref<velmora::Transform> attacher;  // the child "SmashBoxAttacher"

  void start() override;
  void update() override;
};
