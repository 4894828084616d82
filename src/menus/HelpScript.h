#pragma once

#include "core/PageSizing.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class GuiTexture;
}

// The tutorial's captions (tilt right, tilt left, swipe up), sized on a portrait page.
class HelpScript : public velmora::GameComponent, public velmora::PageSizing {
 public:
  static constexpr float kCaptionWidth = 315;
  static constexpr float kCaptionHeight = 110;

  velmora::Ref<velmora::GuiTexture> Tilt_Right;
  velmora::Ref<velmora::GuiTexture> Tilt_Left;
  velmora::Ref<velmora::GuiTexture> Swipe_Up;

  HelpScript() : PageSizing(800, 1280) {}
  void start() override;
};
