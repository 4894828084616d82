/*
 * Keeps a list of listeners for each event type and calls them by method name when an event is
 * dispatched. Objects are matched by their instance id as text, while a Ref beside it tells
 * whether the object still exists. Registration creates the event type on demand, and dispatch
 * works on a copy of the list. awake() settles which manager becomes the shared `instance`.
 */
#include "core/EventManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"

#include <algorithm>

using velmora::SceneObject;

velmora::Ref<EventManager> EventManager::instance;
bool EventManager::_created = false;

// Both statics must be reset together: a `_created` left true would make the next singleton
// manager destroy itself in awake().
VELMORA_STATIC_RESET(EventManager) {
  EventManager::instance = nullptr;
  EventManager::_created = false;
}

namespace {
std::string idText(const SceneObject& o) { return std::to_string(o.instanceId()); }
}  // namespace

void EventManager::warn(const std::string& text) const {
  if (allowWarningOutputs) engine().log().warn("{}", text);
}

// With `allowSingleton`, the first manager survives scene loads and later ones destroy their own
// object. Without it, each manager simply takes over `instance` and goes with its scene.
void EventManager::awake() {
  if (_created && allowSingleton) {
    if (instance && instance->allowWarningOutputs)
      engine().log().warn("Only a single instance of {} should exists!", name());
    engine().destroy(sceneObject());
    return;
  }
  if (!_created && allowSingleton) {
    engine().dontDestroyOnLoad(sceneObject());
    instance = this;
    _created = true;
    return;
  }
  instance = this;
}

bool EventManager::addEventListener(const std::string& eventType, SceneObject* listener, const std::string& function) {
  if (eventType.empty() || !listener) {
    warn("Event Manager: AddListener failed due to no listener or event name specified.");
    return false;
  }
  recordEvent(eventType);
  return recordListener(eventType, listener, function);
}

bool EventManager::recordEvent(const std::string& eventType) {
  _listeners.try_emplace(eventType);
  return true;
}

bool EventManager::recordListener(const std::string& eventType, SceneObject* listener, const std::string& function) {
  if (!listener) {
    warn("Event Manager: AddListener failed due to no listener or event name specified.");
    return false;
  }
  // An object can be listed once per event type, even if the second request names another
  // function.
  if (checkForListener(eventType, listener)) {
    warn("Event Manager: Listener: " + listener->name() + " is already in list for event: " + eventType);
    return false;
  }
  EventListener entry;
  entry.name = idText(*listener);
  entry.listener = listener;
  entry.function = function;
  _listeners[eventType].push_back(std::move(entry));
  return true;
}

bool EventManager::checkForListener(const std::string& eventType, SceneObject* listener) {
  // Indexing creates the event type if it is new, so checkForEvent() answers true for it from then
  // on.
  auto& list = _listeners[eventType];
  if (!listener) return false;
  const std::string id = idText(*listener);
  return std::any_of(list.begin(), list.end(), [&](const EventListener& e) { return e.name == id; });
}

bool EventManager::checkForEvent(const std::string& eventType) const { return _listeners.count(eventType) > 0; }

bool EventManager::removeEventListener(const std::string& eventType, SceneObject* listener) {
  auto it = _listeners.find(eventType);
  if (it == _listeners.end() || !listener) return false;
  const std::string id = idText(*listener);
  auto& list = it->second;
  for (auto e = list.begin(); e != list.end(); ++e)
    if (e->name == id) {
      // Erasing ends the loop at once, as the iterator is no longer valid; one match is enough
      // because recordListener() refuses duplicates.
      list.erase(e);
      return true;
    }
  return false;
}

void EventManager::removeAllEventListeners(SceneObject* listener) {
  if (!listener) return;
  const std::string id = idText(*listener);
  for (auto& [type, list] : _listeners)
    std::erase_if(list, [&](const EventListener& e) { return e.listener && e.name == id; });
}

bool EventManager::dispatchEvent(CustomEvent& evt) {
  auto it = _listeners.find(evt.type);
  // Only an unknown type warns; a type whose list has become empty passes through quietly.
  if (it == _listeners.end()) {
    warn("Event Manager: Event \"" + evt.type + "\" triggered has no listeners!");
    return false;
  }
  // Copy: a receiver may register or remove listeners while it is being called.
  const std::vector<EventListener> receivers = it->second;
  if (allowDebugOutputs)
    engine().log().info("Event Manager: Event {} dispatched to {} {}", evt.type, receivers.size(),
                        receivers.size() == 1 ? "listener." : "listeners.");
  for (const EventListener& e : receivers) {
    SceneObject* target = e.listener.get();
    // Checked at each listener's turn, since an earlier receiver may have destroyed or deactivated
    // it. A listener removed during the dispatch is still called from the copy. All receivers get
    // the same record, so changes made by one are seen by the next.
    if (target && target->activeSelf()) target->sendMessage(e.function, &evt);
  }
  return false;
}

bool EventManager::deleteEvent(const std::string& eventType) { return _listeners.erase(eventType) > 0; }

// Drops entries whose object is gone but keeps the event types, even those left with no listeners.
void EventManager::onSceneLoaded(const std::string&) {
  if (!allowAutoCleanUp) return;
  for (auto& [type, list] : _listeners) std::erase_if(list, [](const EventListener& e) { return !e.listener; });
}

void EventManager::onApplicationQuit() { _listeners.clear(); }
