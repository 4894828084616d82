#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;

// An asynchronous scene load: its progress rises from 0 to 1 over a few frames; at 1
// the scene has been loaded.
struct AsyncLoad {
  std::string scene;
  float progress = 0;
  bool isDone = false;
};

// The registry of scene builders by name and the pending load. A load asked for during
// a frame takes effect at the end of that frame (the last request wins).
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  static constexpr int kAsyncFrames = 3;

  void registerScene(std::string name, Builder builder);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;

  // Unknown names are a diagnostic line and change nothing.
  void loadScene(std::string_view name);
  std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name);
  // Streaming progress of a scene: 1 when it can be loaded; an unknown name never
  // reaches 1.
  float streamProgress(std::string_view name) const { return hasScene(name) ? 1.0f : 0.0f; }

  const std::string& activeSceneName() const { return active_; }
  int loadsCompleted() const { return loadsCompleted_; }
  bool loadPending() const { return !pending_.empty() || async_ != nullptr; }

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
  std::map<std::string, Builder, std::less<>> builders_;
  std::string active_;
  std::string pending_;
  std::shared_ptr<AsyncLoad> async_;
  int asyncFramesLeft_ = 0;
  int loadsCompleted_ = 0;
};

}  // namespace velmora
