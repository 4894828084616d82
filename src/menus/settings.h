#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/RaycastHit.h"

#include <optional>

namespace velmora {
class GuiTexture;
}

// The settings page of the older menu: sizes its sound button (whose own component
// switches the sound) and leads home to "Menu".
class settings : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::GuiTexture> audioBtn;
  std::optional<velmora::RaycastHit> hit;
  velmora::Ray ray;

  void start() override;
  void update() override;
};
