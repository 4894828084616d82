#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/BlockPool.h"
#include "platform/engine/schedule/MethodTable.h"
#include "platform/engine/schedule/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Collider;
class Engine;
class SceneObject;
class Transform;
struct Collision;

// The frame hooks, one bit each, for the record of which ones a class leaves empty.
enum FrameHook : std::uint8_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookGui = 1u << 3,
};

// A behaviour attached to a scene object. The engine calls its hooks in the order of one
// frame (see Engine::step); `enabled` gates the frame hooks (update, fixedUpdate,
// lateUpdate, onGUI). Components reach the engine through their scene object; there is
// no global engine.
//
// The base class's frame hooks are empty and note, when they run, that the class did not
// override them; the engine then stops calling that hook on the component. So most
// components (renderers, colliders) cost nothing per frame. An override must therefore
// never call the base class's frame hook.
class alignas(64) Component : public Trackable {
 public:
  Component() = default;
  virtual ~Component() = default;
  // A scene's components come and go by the thousand with each load (see BlockPool).
  VELMORA_POOLED_ALLOCATION

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an active object, and awoken.
  bool isActiveAndEnabled() const;
  // Destroyed (its onDestroy has run); the component goes away at the end of the frame.
  bool destroyed() const { return destroyed_; }

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() { unusedHooks_ |= kHookUpdate; }
  virtual void fixedUpdate() { unusedHooks_ |= kHookFixedUpdate; }
  virtual void lateUpdate() { unusedHooks_ |= kHookLateUpdate; }
  virtual void onGUI() { unusedHooks_ |= kHookGui; }
  // A flag that says whether update has anything to do: while it reads false, update
  // would return at once, so the update pass passes the component by without reaching
  // into it (hundreds of coins wait for a magnet). Read when the component joins the
  // pass; the flag must outlive the component's stay on it.
  virtual const bool* updateGate() const { return nullptr; }
  // A test in place of such a flag, for an update whose work turns on more than a flag
  // (where the runner is against where the component stands): while `passes(data)` is
  // false, update would return at once and change nothing, and the update pass passes the
  // component by. `data` is kept apart from the component, so the test reads nothing of
  // it. Read when the component joins the pass; `data` must outlive its stay on it.
  struct UpdateTest {
    bool (*passes)(const void* data) = nullptr;
    const void* data = nullptr;
  };
  virtual UpdateTest updateTest() const { return {}; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Physics events, delivered to every component of an active object, enabled or not.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  // The pointer went down on one of this object's colliders.
  virtual void onTap() {}
  // A scene has finished loading (after its objects awoke, before they start).
  virtual void onSceneLoaded(const std::string& /*sceneName*/) {}
  virtual void onApplicationQuit() {}

  // Methods callable by name; see VELMORA_CALLABLE_METHODS.
  virtual const MethodTable* methodTable() const { return nullptr; }
  // The routines this component can have alive at once, made (not started) into `frames`
  // as its scene loads, switched on or not. The engine drops them unstarted, which leaves
  // their frames in the routine pool, so a routine started in play reuses one instead of
  // asking the heap. Count the one just ended too: a routine that starts its successor as
  // it ends is swept only at the end of the frame.
  virtual void reserveRoutines(std::vector<Routine>& frames) { (void)frames; }
  // Lower runs earlier in each pass; equal orders keep creation order.
  virtual int executionOrder() const { return 0; }
  // start() has run.
  bool started() const { return started_; }
  // Position in the creation order of all components of the engine.
  std::uint64_t creationOrder() const { return sequence_; }
  // The frame hooks found empty so far (FrameHook bits); the engine no longer calls them.
  unsigned unusedHooks() const { return unusedHooks_; }

  // Delayed calls by method name, on the game clock (scaled time).
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float period);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking() const;
  bool isInvoking(std::string_view method) const;

  // Calls one of this component's named methods now; false when it has no such method.
  bool callByName(std::string_view method, const MethodArg& arg = {});

  // Timed routines owned by this component.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

 private:
  friend class Engine;
  friend class Scheduler;
  friend class SceneObject;

  // Inline: the frame loop asks this of every listed component in every pass.
  bool shouldRun() const { return enableNotified_ && started_ && !destroyed_; }

  SceneObject* owner_ = nullptr;
  std::uint64_t sequence_ = 0;  // creation order, for execution order
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // onEnable called, onDisable not yet
  bool started_ = false;
  bool pendingStart_ = false;
  bool inRunList_ = false;  // on the engine's lists of frame hooks
  bool destroyed_ = false;
  // Has started a routine: only such a component has routines to stop when it goes off or
  // away (a scene's load switches off and destroys a thousand that never did).
  bool startedRoutines_ = false;
  std::uint8_t unusedHooks_ = 0;
};

}  // namespace velmora
