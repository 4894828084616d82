#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <string_view>

namespace velmora {
class Engine;
}

// The loading scene's component: loads the scene named by `levelName` once it can.
class Loading : public velmora::Component {
 public:
  static std::string levelName;

  // How a screen leaves: names the target in `levelName`, then loads "LoadingScene".
  static void loadThroughLoadingScene(velmora::Engine& engine, std::string_view target);
};
