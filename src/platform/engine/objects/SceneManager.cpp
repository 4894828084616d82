/*
 * Records which scene to load next, while the builders are kept for the engine to run; no scene is
 * built in these calls.
 */
#include "platform/engine/objects/SceneManager.h"

#include "platform/engine/Engine.h"

namespace velmora {

void SceneManager::registerScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// In alphabetical order, as the map keeps them, not in order of registration.
std::vector<std::string> SceneManager::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& [n, b] : builders_) names.push_back(n);
  return names;
}

void SceneManager::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    engine_->log().error("scene '{}' is not part of the game; load ignored", name);
    return;
  }
  pending_ = std::string(name);
}

std::shared_ptr<const AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene = std::string(name);
  if (!hasScene(name)) {
    engine_->log().error("scene '{}' is not part of the game; load ignored", name);
    // This handle is not kept, so its progress stays 0 and isDone false.
    return load;
  }
  // Shared with the caller, who sees progress through it; a later request takes its place here.
  async_ = load;
  asyncFramesLeft_ = kAsyncFrames;
  return load;
}

}  // namespace velmora
