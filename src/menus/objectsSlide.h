#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class SceneObject;
}

// A sideways slider with momentum: a drag sets its speed (a hundredth of a unit a second
// per pixel dragged, towards where the finger went), which it keeps after the release,
// until it meets an end of its range or the next press stops it.
class objectsSlide : public velmora::GameComponent {
 public:
  static constexpr float kLeftEnd = -4.2f;
  static constexpr float kRightEnd = 0.6f;

  velmora::Ref<velmora::SceneObject> targetObj;
  velmora::Vec2 pos1{0, 0};
  velmora::Vec2 pos2{0, 0};
  float diff = 0;

  void update() override;
};
