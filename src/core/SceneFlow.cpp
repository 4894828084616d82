/*
 * Keeps the next scene and the chosen runner in statics, which outlast the change of scene between
 * writing and reading them.
 */
#include "core/SceneFlow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"

std::string SceneFlow::levelName;
std::string SceneFlow::charSelected;

VELMORA_STATIC_RESET(SceneFlow) {
  SceneFlow::levelName.clear();
  SceneFlow::charSelected.clear();
}

void SceneFlow::loadThroughLoadingScene(velmora::Engine& engine, std::string_view target) {
  // Named before the load is requested, so the loading scene finds its target.
  levelName = std::string(target);
  engine.scenes().loadScene(SceneNames::LoadingScene);
}
