#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/base/Trace.h"

#include <deque>
#include <string>

namespace velmora {

class App;
class SceneObject;
class Transform;

// The window's debug panels, its look inside the running game (Dear ImGui, shown with
// F1): the scene tree with the active flags, the chosen object's transform and components
// (its colliders are drawn as wireframes in the world), the store's entries as they
// change, the last trace events and sounds, and the play's controls: pause, one frame at a
// time, time scale.
class DebugPanels {
 public:
  static constexpr size_t kEventsKept = 200;
  static constexpr size_t kSoundsKept = 40;

  explicit DebugPanels(App& app) : app_(app) {}

  // Draws its panels into the current ImGui frame.
  void draw();
  // Every trace event, as the game records it.
  void record(const Json& event);

  SceneObject* selected() const { return selected_.get(); }
  bool paused() const { return paused_; }
  float timeScale() const { return timeScale_; }
  // A single frame was asked for while paused; true once, then false until asked again.
  bool takeStep();

 private:
  void drawControls();
  void drawTree();
  void drawNode(Transform& t);
  void drawSelected();
  void drawStore();
  void drawEvents();

  App& app_;
  Ref<SceneObject> selected_;
  bool paused_ = false;
  bool stepAsked_ = false;
  float timeScale_ = 1;
  bool activeOnly_ = false;
  std::string filter_;
  std::deque<std::string> events_;
  std::deque<std::string> sounds_;
};

}  // namespace velmora
