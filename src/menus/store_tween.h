#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/RaycastHit.h"

#include <optional>

namespace velmora {
class GuiTexture;
class SceneObject;
}  // namespace velmora

// The store page's scroller: a finger held on the drag area moves the page's content up
// or down at a quarter unit a frame, towards where it is dragged, a little past its ends
// while held, and the content springs back within them on release. "Home" leads to the
// older menu's page "menu".
class store_tween : public velmora::GameComponent {
 public:
  static constexpr float kTop = 5.5f;
  static constexpr float kBottom = -5.7f;
  static constexpr float kOvershoot = 6.5f;
  static constexpr float kStep = 0.25f;

  velmora::Ref<velmora::GuiTexture> touch;
  velmora::Ref<velmora::SceneObject> TargetObject;
  velmora::Vec2 currentPos{0, 0};
  float YY = 0;
  std::optional<velmora::RaycastHit> hit;
  velmora::Ray ray;

  void start() override;
  void update() override;

 private:
  void setY(float y);
  bool pressedOnTouch_ = false;
};
