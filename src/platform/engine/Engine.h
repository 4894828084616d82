#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/base/Log.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/base/Trace.h"
#include "platform/engine/objects/Resources.h"
#include "platform/engine/objects/SceneManager.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/schedule/Scheduler.h"
#include "platform/engine/schedule/Time.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Camera;
class EngineModule;
class Gui;
class TweenService;

struct EngineConfig {
  int screenWidth = 1920;
  int screenHeight = 1080;
  float dpi = 160;
  double frameTime = 1.0 / 60.0;  // headless frames are all this long
  std::uint64_t seed = 1;
};

// Global sound state: the listener volume (all sound) and the trace of what played.
class AudioSystem {
 public:
  float listenerVolume() const { return volume_; }
  void setListenerVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  bool paused() const { return paused_; }
  void setPaused(bool p) { paused_ = p; }

 private:
  float volume_ = 1;
  bool paused_ = false;
};

// Sky, fog and ambient light of the current scene. The sky's colour is its material's, and
// the fog fades the world into it from fogStart to fogEnd (distances from the camera).
struct RenderSettings {
  Material* skybox = nullptr;
  bool fog = true;
  float fogStart = 150;
  float fogEnd = 900;
  Color ambientLight{0.46f, 0.47f, 0.52f, 1};
};

// Whatever an engine runs inside of and its components may reach beyond the engine (the
// App, with physics, store, web and services). The engine knows it only by this name.
class EngineOwner {
 protected:
  EngineOwner() = default;
  ~EngineOwner() = default;
};

// One running game: the clocks, input, screen, scenes, scheduler, tweens, GUI, sound,
// random source, resources, trace and log, and the frame loop that drives components.
// There is no global engine; components reach theirs through their scene object.
class Engine {
 public:
  explicit Engine(EngineConfig config = {}, EngineOwner* owner = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  // What this engine runs inside of, or null for a bare engine.
  EngineOwner* owner() const { return owner_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Random& random() { return random_; }
  Trace& trace() { return trace_; }
  Log& log() { return log_; }
  Resources& resources() { return resources_; }
  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenService& tweens() { return *tweens_; }
  Gui& gui() { return *gui_; }
  AudioSystem& audio() { return audio_; }
  RenderSettings& renderSettings() { return render_; }

  // Scene objects.
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Takes effect at the end of the frame, with the object's children.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // The object (its root) stays when scenes are loaded.
  void dontDestroyOnLoad(SceneObject& object);
  // First active object of that name / tag, in creation order.
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // Any object of that name, active or not.
  SceneObject* findIncludingInactive(std::string_view name) const;
  size_t objectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // The first enabled camera on an active object tagged "MainCamera".
  Camera* mainCamera() const;

  // While a scene or a template is being built, components awake only when the build
  // is complete, so a builder can set their scene values first.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // The frame loop.
  void step();
  void runFrames(int frames);
  // Runs frames until the game clock has advanced by `seconds` (at least one frame).
  void runFor(double seconds);
  // Runs frames until the real clock has advanced by `seconds` (also while paused).
  void runForReal(double seconds);

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Ends the game: onApplicationQuit, then every object is destroyed. Safe to call twice.
  void shutdown();

  void addModule(EngineModule* module);
  void removeModule(EngineModule* module);
  // The registered module of that type (the physics world, the web client), or null.
  template <class T>
  T* findModule() const {
    for (EngineModule* m : modules_)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }

  // Called by transforms and objects.
  void transformChanged(Transform& t, unsigned what);
  void componentAttached(Component& c);
  void objectActivationChanged(SceneObject& o, bool active);
  void componentEnabledChanged(Component& c);
  // A spinning transform that the engine turns at the start of each frame's updates (see
  // Transform::spin).
  void spinEachFrame(Transform& t);
  // Moves on whenever an object may have been switched off or joined a parent (an object
  // switched off, a transform given a new parent): a reader that found every child of an
  // object switched on may take them all to be on while it stands still.
  std::uint64_t switchOffEpoch() const { return switchOffEpoch_; }
  void noteSwitchOff() { ++switchOffEpoch_; }

 private:
  void awakeAndEnable(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void requestRun(Component& c);
  void endBuild();
  void advanceClocks();
  void runFixedSteps();
  void startPending();
  void deliverTap();
  void runGuiPasses();
  void applySceneLoad();
  void loadNow(const std::string& name);
  void flushDestroyed();
  void compactRunList();
  void collectForDestroy(SceneObject& o);
  void turnSpinners();
  void reserveForScene();
  void prepareSceneForPlay();

  EngineConfig config_;
  EngineOwner* owner_ = nullptr;
  Time time_;
  Screen screen_;
  Input input_;
  Random random_;
  Trace trace_;
  Log log_;
  Resources resources_;
  SceneManager scenes_;
  Scheduler scheduler_;
  std::unique_ptr<TweenService> tweens_;
  std::unique_ptr<Gui> gui_;
  AudioSystem audio_;
  RenderSettings render_;
  std::vector<Ref<Transform>> spinners_;

  // Started components in execution order, one list per frame hook. A component leaves a
  // list once its class proves not to override that hook (see Component), and every list
  // once it stops running, so a pass calls only components that have work in it.
  struct HookEntry {
    Component* component;
    const bool* gate;  // the component's update gate, on the update list only
    // One past the last entry of the run of neighbours waiting on this entry's gate, so a
    // shut gate passes the whole run by at once (the coins of a coin set lie side by side).
    std::uint32_t gateRunEnd = 0;
    Component::UpdateTest test;  // the component's update test, on the update list only
  };
  struct HookList {
    FrameHook hook;
    std::vector<HookEntry> components;
  };
  enum HookListIndex { kUpdateList, kFixedUpdateList, kLateUpdateList, kGuiList, kHookListCount };
  template <class Call>
  void runHook(HookList& list, Call call);
  static void mergeIntoHookList(HookList& list, const std::vector<Component*>& sortedAdditions);
  static void linkGateRuns(HookList& list);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::array<HookList, kHookListCount> hookLists_{
      {{kHookUpdate, {}}, {kHookFixedUpdate, {}}, {kHookLateUpdate, {}}, {kHookGui, {}}}};
  std::vector<Component*> pendingStart_;
  bool sceneToPrepare_ = false;  // prepareSceneForPlay after the next starts
  std::vector<Component*> pendingInsert_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> scratch_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  // The room of flushDestroyed's lists, kept between flushes.
  std::vector<Component*> flushComponents_;
  std::vector<SceneObject*> flushDoomed_;
  std::vector<SceneObject*> flushQueue_;
  std::vector<SceneObject*> flushStack_;
  std::vector<EngineModule*> modules_;
  std::vector<EngineModule*> transformObservers_;  // the modules that observe transforms
  int buildDepth_ = 0;
  int nextInstanceId_ = 1;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t switchOffEpoch_ = 0;
  size_t staleRuns_ = 0;  // hook list entries to tidy at the end of the frame
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace velmora
