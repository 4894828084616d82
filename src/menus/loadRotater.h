#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <string_view>

namespace velmora {
class SceneObject;
class TextMesh;
}  // namespace velmora

// The spinning object of the loading scene: its caption gains a dot every half second,
// up to three, and its background fades in.
class loadRotater : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  static constexpr std::string_view kCaption = "Loading.";

  velmora::Ref<velmora::TextMesh> loadingTxt;
  velmora::Ref<velmora::SceneObject> bg;

  void awake() override;
  void update() override;

  void loadingprogress();
};
