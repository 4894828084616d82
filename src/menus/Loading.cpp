#include "menus/Loading.h"

#include "platform/engine/Engine.h"
#include "platform/engine/StaticResets.h"

std::string Loading::levelName;

VELMORA_STATIC_RESET(Loading) { Loading::levelName.clear(); }

void Loading::loadThroughLoadingScene(velmora::Engine& engine, std::string_view target) {
  levelName = std::string(target);
  engine.scenes().loadScene("LoadingScene");
}
