#pragma once

#include "core/PageSizing.h"
#include "core/SceneFlow.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

#include <string>
#include <string_view>

namespace velmora {
class Engine;
class GuiTexture;
}  // namespace velmora

// The loading scene's component: loads the scene named by `levelName` one second after
// that scene can be loaded. A name that is no scene of the game keeps it waiting.
class Loading : public velmora::GameComponent, public velmora::PageSizing {
 public:
  static constexpr std::string_view kSceneName = SceneNames::LoadingScene;
  static constexpr float kCaptionWidth = 456;
  static constexpr float kCaptionHeight = 76;

  // The scene to load next; the scene flow's, under the name the game knows it by.
  static inline std::string& levelName = SceneFlow::levelName;

  velmora::Ref<velmora::GuiTexture> LoadintText;

  // How a screen leaves: names the target in `levelName`, then loads "LoadingScene".
  static void loadThroughLoadingScene(velmora::Engine& engine, std::string_view target) {
    SceneFlow::loadThroughLoadingScene(engine, target);
  }

  void start() override;
  void update() override;

  velmora::Routine wait();

 private:
  bool waiting_ = false;
};
