#include "platform/engine/Engine.h"

#include "platform/engine/EngineModule.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/present/TweenService.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// At most this many fixed steps run in one frame; a longer frame drops the rest, so a
// stall never turns into a burst of simulation.
constexpr std::uint64_t kMaxFixedStepsPerFrame = 8;

bool runsBefore(const Component* a, const Component* b) {
  const int oa = a->executionOrder(), ob = b->executionOrder();
  return oa != ob ? oa < ob : a->creationOrder() < b->creationOrder();
}
}  // namespace

Engine::Engine(EngineConfig config, EngineOwner* owner)
    : config_(config), owner_(owner), random_(config.seed), log_(trace_), scheduler_(time_, log_) {
  StaticResets::runAll();
  screen_.setSize(config.screenWidth, config.screenHeight);
  screen_.setDpi(config.dpi);
  trace_.setClock([this] { return time_.time(); }, [this] { return time_.frameCount(); });
  scenes_.engine_ = this;
  tweens_ = std::make_unique<TweenService>(*this);
  gui_ = std::make_unique<Gui>(*this);
  for (HookList& list : hookLists_) list.components.reserve(1024);
  pendingStart_.reserve(256);
  pendingInsert_.reserve(256);
  scratch_.reserve(256);
}

Engine::~Engine() {
  shutdown();
  StaticResets::runAll();
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (c->awoken_ && !c->destroyed_) c->onApplicationQuit();
  for (const auto& o : objects_)
    if (!o->transform_.parent()) collectForDestroy(*o);
  flushDestroyed();
  objects_.clear();
}

// ---- objects -------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name), nextInstanceId_++);
  SceneObject& ref = *obj;
  objects_.push_back(std::move(obj));
  if (parent) ref.transform_.setParent(parent, false);
  return ref;
}

void Engine::destroy(SceneObject& object) {
  if (object.markedForDestroy_) return;
  object.markedForDestroy_ = true;
  destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.push_back(&component);
}

void Engine::dontDestroyOnLoad(SceneObject& object) { object.transform_.root()->sceneObject().keptAcrossLoads_ = true; }

SceneObject* Engine::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->markedForDestroy_ && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* Engine::findIncludingInactive(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->markedForDestroy_ && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->markedForDestroy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->markedForDestroy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

Camera* Engine::mainCamera() const {
  for (const auto& o : objects_) {
    if (!o->activeInHierarchy_ || o->tag_ != Camera::kMainCameraTag) continue;
    for (const auto& c : o->components_)
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && !c->destroyed_) return cam;
  }
  return nullptr;
}

void Engine::addModule(EngineModule* module) {
  modules_.push_back(module);
  if (module->observesTransforms()) transformObservers_.push_back(module);
}

void Engine::removeModule(EngineModule* module) {
  std::erase(modules_, module);
  std::erase(transformObservers_, module);
}

void Engine::transformChanged(Transform& t, unsigned what) {
  for (EngineModule* m : transformObservers_) m->transformChanged(t, what);
}

// ---- component lifecycle --------------------------------------------------------------

void Engine::componentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(&c);
    return;
  }
  if (c.owner_->activeInHierarchy_) awakeAndEnable(c);
}

void Engine::endBuild() {
  if (--buildDepth_ > 0) return;
  // Components added by an awake below (outside any build) awake at once instead.
  std::vector<Component*> batch;
  batch.swap(pendingAwake_);
  for (Component* c : batch) {
    if (c->destroyed_ || c->awoken_ || !c->owner_->activeInHierarchy_) continue;
    awakeAndEnable(*c);
  }
  // The list keeps its room for the next scene's thousands.
  if (pendingAwake_.empty()) {
    batch.clear();
    pendingAwake_.swap(batch);
  }
}

void Engine::awakeAndEnable(Component& c) {
  c.awoken_ = true;
  c.awake();
  if (c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_ && !c.enableNotified_) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
  c.enableNotified_ = true;
  c.onEnable();
  if (c.enableNotified_) requestRun(c);
  for (EngineModule* m : transformObservers_) m->observationMayHaveChanged(*c.owner_);
}

void Engine::disableComponent(Component& c) {
  if (!c.enableNotified_) return;
  c.enableNotified_ = false;
  if (c.inRunList_) ++staleRuns_;
  c.onDisable();
  for (EngineModule* m : transformObservers_) m->observationMayHaveChanged(*c.owner_);
}

void Engine::requestRun(Component& c) {
  if (!c.started_) {
    if (!c.pendingStart_) {
      c.pendingStart_ = true;
      pendingStart_.push_back(&c);
    }
  } else if (!c.inRunList_) {
    pendingInsert_.push_back(&c);
  }
}

void Engine::componentEnabledChanged(Component& c) {
  if (!c.awoken_ || !c.owner_->activeInHierarchy_ || c.destroyed_) return;
  if (c.enabled_) {
    if (!c.enableNotified_) enableComponent(c);
  } else {
    disableComponent(c);
  }
}

void Engine::objectActivationChanged(SceneObject& o, bool active) {
  // Index loop: a callback may add components to this object.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    if (active) {
      if (!c.awoken_) {
        if (buildDepth_ == 0) awakeAndEnable(c);
      } else if (c.enabled_ && !c.enableNotified_) {
        enableComponent(c);
      }
    } else {
      disableComponent(c);
      if (c.startedRoutines_) scheduler_.stopAll(c);
    }
  }
  // Told even when no component changed (an object whose collider is switched off).
  for (EngineModule* m : transformObservers_) m->observationMayHaveChanged(o);
}

// ---- the frame ------------------------------------------------------------------------

// One frame, in order:
//  1. advance the clocks by the frame time;
//  2. fixed steps of 0.02 s of scaled time: fixedUpdate, then the physics step and its
//     trigger and contact events, then routines waiting for the fixed step;
//  3. sample input; a press on an object's collider taps it;
//  4. start for components that have not started, then update in execution order;
//  5. platform completions (web, services), due delayed calls, resumed routines, tweens;
//  6. lateUpdate;
//  7. the immediate GUI: a layout pass and a drawing pass;
//  8. a requested scene load takes effect (surviving objects stay), destroyed objects
//     are removed, and the lists of running components are tidied.
void Engine::step() {
  advanceClocks();
  runFixedSteps();
  input_.sample(time_);
  deliverTap();
  startPending();
  turnSpinners();
  runHook(hookLists_[kUpdateList], [](Component& c) { c.update(); });
  for (EngineModule* m : modules_) m->poll();
  scheduler_.runDueCalls();
  scheduler_.resumeRoutines();
  tweens_->update();
  runHook(hookLists_[kLateUpdateList], [](Component& c) { c.lateUpdate(); });
  runGuiPasses();
  applySceneLoad();
  flushDestroyed();
  scheduler_.sweep();
  compactRunList();
  trace_.endFrame();
}

void Engine::spinEachFrame(Transform& t) { spinners_.emplace_back(t); }

void Engine::turnSpinners() {
  std::erase_if(spinners_, [](const Ref<Transform>& t) { return !t || !t->turnForFrame(); });
}

template <class Call>
void Engine::runHook(HookList& list, Call call) {
  // Components added during the pass wait for the next frame's startPending, and removal
  // waits for the end of the frame, so the list holds still while it is walked.
  //
  // The components of a pass lie all over the heap, and a pass of hundreds of coins
  // waits on memory more than it computes: the component a few places ahead (or what its
  // update test reads, for one that has a test) is asked for early, so it has arrived
  // when its turn comes.
  constexpr size_t kComponentsAhead = 8;
  //
  // A component whose update gate is shut has nothing to do, and is passed by from the
  // list alone, without a look at the component, and so are the neighbours that wait on
  // the same gate: the hundreds of coins of a desert pair cost a step per coin set. So is
  // one whose update test fails, from what the test reads apart from the component.
  const HookEntry* const items = list.components.data();
  const size_t n = list.components.size();
  for (size_t i = 0; i < n;) {
    const HookEntry& entry = items[i];
    if (entry.gate && !*entry.gate) {
      i = entry.gateRunEnd;
      continue;
    }
    if (i + kComponentsAhead < n) {
      const HookEntry& ahead = items[i + kComponentsAhead];
      if (!ahead.gate || *ahead.gate) __builtin_prefetch(ahead.test.passes ? ahead.test.data : ahead.component);
    }
    ++i;
    if (entry.test.passes && !entry.test.passes(entry.test.data)) continue;
    Component* c = entry.component;
    if (!c->shouldRun()) continue;
    call(*c);
    if (c->unusedHooks_ & list.hook) ++staleRuns_;
  }
}

void Engine::advanceClocks() {
  const float dt = static_cast<float>(config_.frameTime);
  time_.frameCount_ += 1;
  time_.unscaledDeltaTime_ = dt;
  time_.deltaTime_ = dt * time_.timeScale_;
  time_.smoothDeltaTime_ =
      time_.frameCount_ == 1 ? time_.deltaTime_ : time_.smoothDeltaTime_ * 0.8f + time_.deltaTime_ * 0.2f;
  time_.time_ += config_.frameTime * static_cast<double>(time_.timeScale_);
  time_.realTime_ += config_.frameTime;
}

void Engine::runFixedSteps() {
  const double step = Time::kFixedDeltaTime;
  const auto target = static_cast<std::uint64_t>(std::floor(time_.time_ / step + 1e-9));
  if (target <= time_.fixedSteps_) return;
  std::uint64_t steps = target - time_.fixedSteps_;
  if (steps > kMaxFixedStepsPerFrame) {
    time_.fixedSteps_ = target - kMaxFixedStepsPerFrame;
    steps = kMaxFixedStepsPerFrame;
  }
  time_.inFixedStep_ = true;
  for (std::uint64_t i = 0; i < steps; ++i) {
    time_.fixedSteps_ += 1;
    time_.fixedTime_ = static_cast<double>(time_.fixedSteps_) * step;
    runHook(hookLists_[kFixedUpdateList], [](Component& c) { c.fixedUpdate(); });
    for (EngineModule* m : modules_) m->fixedStep(Time::kFixedDeltaTime);
    scheduler_.resumeAfterFixedStep();
  }
  time_.inFixedStep_ = false;
}

void Engine::deliverTap() {
  if (!input_.pointerWentDown()) return;
  for (EngineModule* m : modules_) {
    SceneObject* hit = m->pick(input_.pointerPosition());
    if (!hit) continue;
    for (size_t i = 0; i < hit->components_.size(); ++i) {
      Component& c = *hit->components_[i];
      if (c.enableNotified_ && !c.destroyed_) c.onTap();
    }
    return;
  }
}

void Engine::startPending() {
  scratch_.clear();
  scratch_.swap(pendingStart_);
  for (Component* c : scratch_) {
    c->pendingStart_ = false;
    if (c->destroyed_ || c->started_ || !c->enableNotified_) continue;
    c->started_ = true;
    c->start();
    if (c->enableNotified_ && !c->inRunList_) pendingInsert_.push_back(c);
  }
  scratch_.clear();
  if (sceneToPrepare_) prepareSceneForPlay();
  if (pendingInsert_.empty()) return;
  // Components made runnable by the starts above join this frame's update.
  auto& add = pendingInsert_;
  std::erase_if(add, [](Component* c) { return c->inRunList_ || !c->shouldRun(); });
  std::sort(add.begin(), add.end(), runsBefore);
  add.erase(std::unique(add.begin(), add.end()), add.end());
  for (Component* c : add) c->inRunList_ = true;
  for (HookList& list : hookLists_) mergeIntoHookList(list, add);
  add.clear();
}

// Merges from the back, in place: std::inplace_merge would take a temporary buffer from
// the heap whenever a theme's components come back.
void Engine::mergeIntoHookList(HookList& list, const std::vector<Component*>& sortedAdditions) {
  auto wanted = [&list](const Component* c) { return !(c->unusedHooks_ & list.hook); };
  const auto count = static_cast<size_t>(std::count_if(sortedAdditions.begin(), sortedAdditions.end(), wanted));
  if (count == 0) return;
  std::vector<HookEntry>& v = list.components;
  size_t kept = v.size();
  size_t added = sortedAdditions.size();
  v.resize(kept + count);
  size_t out = v.size();
  while (added > 0) {
    Component* c = sortedAdditions[added - 1];
    if (!wanted(c)) {
      --added;
    } else if (kept > 0 && runsBefore(c, v[kept - 1].component)) {
      v[--out] = v[--kept];
    } else {
      const bool update = list.hook == kHookUpdate;
      v[--out] = {c, update ? c->updateGate() : nullptr, 0, update ? c->updateTest() : Component::UpdateTest{}};
      --added;
    }
  }
  linkGateRuns(list);
}

void Engine::linkGateRuns(HookList& list) {
  std::vector<HookEntry>& v = list.components;
  auto end = static_cast<std::uint32_t>(v.size());
  for (size_t i = v.size(); i-- > 0;) {
    const bool runGoesOn = i + 1 < v.size() && v[i].gate && v[i + 1].gate == v[i].gate;
    if (!runGoesOn) end = static_cast<std::uint32_t>(i + 1);
    v[i].gateRunEnd = end;
  }
}

void Engine::runGuiPasses() {
  for (GuiPass pass : {GuiPass::Layout, GuiPass::Repaint}) {
    gui_->beginPass(pass);
    runHook(hookLists_[kGuiList], [](Component& c) { c.onGUI(); });
    gui_->endPass();
  }
}

void Engine::runFrames(int frames) {
  for (int i = 0; i < frames; ++i) step();
}

void Engine::runFor(double seconds) {
  const double end = time_.time_ + seconds;
  do {
    step();
  } while (time_.time_ + 1e-9 < end && !quitRequested_);
}

void Engine::runForReal(double seconds) {
  const double end = time_.realTime_ + seconds;
  do {
    step();
  } while (time_.realTime_ + 1e-9 < end && !quitRequested_);
}

// ---- scenes and destruction -----------------------------------------------------------

void Engine::applySceneLoad() {
  if (scenes_.async_) {
    auto& a = *scenes_.async_;
    if (--scenes_.asyncFramesLeft_ > 0) {
      a.progress = std::min(0.9f, a.progress + 0.9f / SceneManager::kAsyncFrames);
      return;
    }
    auto done = std::move(scenes_.async_);
    if (scenes_.pending_.empty()) scenes_.pending_ = done->scene;
    done->progress = 1.0f;
    done->isDone = true;
  }
  if (scenes_.pending_.empty()) return;
  std::string name;
  name.swap(scenes_.pending_);
  loadNow(name);
}

// Room in the frame's lists for every component the scene holds, switched on or not, so
// that a theme switched on for the first time minutes into a run takes nothing from the
// heap for them.
void Engine::reserveForScene() {
  size_t components = 0;
  for (const auto& o : objects_) components += o->components_.size();
  for (HookList& list : hookLists_) list.components.reserve(components);
  pendingStart_.reserve(components);
  pendingInsert_.reserve(components);
  scratch_.reserve(components);
  sceneToPrepare_ = true;
}

// After the scene's first starts, which bring what the scene makes of its own (the runner
// from its template): a class's table of callable methods is made the first time it is
// asked for, so now rather than at its first delayed call minutes into a run; and the
// routines the components can have alive at once get their room in the routine pool, all
// made together and dropped together, so the room is for all of them at once.
void Engine::prepareSceneForPlay() {
  sceneToPrepare_ = false;
  std::vector<Routine> frames;
  for (const auto& o : objects_)
    for (const auto& c : o->components_) {
      c->methodTable();
      c->reserveRoutines(frames);
    }
  scheduler_.reserveRoutines(frames.size());
}

void Engine::loadNow(const std::string& name) {
  for (EngineModule* m : modules_) m->beforeSceneLoad();
  for (const auto& o : objects_)
    if (!o->transform_.parent() && !o->keptAcrossLoads_) collectForDestroy(*o);
  flushDestroyed();
  scenes_.active_ = name;
  trace_.emit("scene", Json{{"name", name}});
  log_.info("scene '{}' loaded", name);
  {
    BuildScope scope(*this);
    scenes_.builders_.find(name)->second(*this);
  }
  scenes_.loadsCompleted_ += 1;
  reserveForScene();
  for (EngineModule* m : modules_) m->afterSceneLoad();
  // Index loops: a callback may create objects.
  for (size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    for (size_t j = 0; j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (c.awoken_ && !c.destroyed_) c.onSceneLoaded(name);
    }
  }
}

void Engine::collectForDestroy(SceneObject& o) {
  if (!o.markedForDestroy_) {
    o.markedForDestroy_ = true;
    destroyQueue_.push_back(&o);
  }
}

void Engine::flushDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  // The lists of a flush keep their room from one to the next (a scene's load flushes
  // thousands of objects); one asked for while another runs starts empty.
  std::vector<Component*> comps;
  comps.swap(flushComponents_);
  comps.clear();
  comps.swap(componentDestroyQueue_);
  std::vector<SceneObject*> doomed;
  doomed.swap(flushDoomed_);
  doomed.clear();
  std::vector<SceneObject*> queue;
  queue.swap(flushQueue_);
  std::vector<SceneObject*> stack;
  stack.swap(flushStack_);
  // Single components first.
  for (Component* c : comps) {
    if (c->destroyed_ || c->owner_->markedForDestroy_) continue;
    disableComponent(*c);
    c->destroyed_ = true;
    if (c->awoken_) c->onDestroy();
    if (c->startedRoutines_) scheduler_.stopAll(*c);
  }
  // Whole objects with their subtrees, parents before children.
  while (!destroyQueue_.empty()) {
    queue.clear();
    queue.swap(destroyQueue_);
    for (SceneObject* o : queue) {
      stack.assign(1, o);
      while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->markedForDestroy_ = true;
        if (s->collected_) continue;
        s->collected_ = true;
        doomed.push_back(s);
        for (auto it = s->transform_.children().rbegin(); it != s->transform_.children().rend(); ++it)
          stack.push_back(&(*it)->sceneObject());
      }
    }
    for (SceneObject* o : doomed) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.destroyed_) continue;
        disableComponent(c);
        c.destroyed_ = true;
        if (c.awoken_) c.onDestroy();
        if (c.startedRoutines_) scheduler_.stopAll(c);
      }
    }
    // onDestroy may have asked for more destruction; loop until settled.
  }
  auto dead = [](Component* c) { return c->destroyed_; };
  for (HookList& list : hookLists_)
    if (std::erase_if(list.components, [&dead](const HookEntry& e) { return dead(e.component); }) > 0)
      linkGateRuns(list);
  std::erase_if(pendingStart_, dead);
  std::erase_if(pendingInsert_, dead);
  std::erase_if(pendingAwake_, dead);
  for (Component* c : comps) {
    if (!c->destroyed_ || c->owner_->markedForDestroy_) continue;
    auto& list = c->owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == c) {
        c->invalidateRefs();
        list.erase(it);
        break;
      }
  }
  if (!doomed.empty()) {
    for (SceneObject* o : doomed) o->invalidateRefs();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->markedForDestroy_; });
  }
  // destroyQueue_ is empty, and the queue holds the last round's objects, now gone.
  queue.clear();
  if (flushQueue_.capacity() < queue.capacity()) flushQueue_.swap(queue);
  if (flushStack_.capacity() < stack.capacity()) flushStack_.swap(stack);
  if (flushDoomed_.capacity() < doomed.capacity()) flushDoomed_.swap(doomed);
  if (flushComponents_.capacity() < comps.capacity()) flushComponents_.swap(comps);
}

void Engine::compactRunList() {
  if (staleRuns_ == 0) return;
  // A component that stopped running leaves every list it is on and joins again when it
  // runs again; a hook found empty takes it off that hook's list for good. (One with no
  // hook of its own is on no list and keeps inRunList_: it never needs to join one.)
  for (HookList& list : hookLists_) {
    std::erase_if(list.components, [&list](const HookEntry& e) {
      Component* c = e.component;
      if (!c->shouldRun()) {
        c->inRunList_ = false;
        return true;
      }
      return (c->unusedHooks_ & list.hook) != 0;
    });
    linkGateRuns(list);
  }
  staleRuns_ = 0;
}

}  // namespace velmora
