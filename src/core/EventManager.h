#pragma once

#include "core/CustomEvent.h"
#include "core/EventListener.h"
#include "platform/app/GameComponent.h"

#include <map>
#include <string>
#include <vector>

// A named-event dispatcher: scene objects register interest in an event type with the
// name of a method; dispatching calls that method by name, with the event record, on
// every registered object that is still there and active. It can run as a single
// instance that survives scene loads; dead listeners are swept after each scene load.
class EventManager : public velmora::GameComponent {
 public:
  bool allowSingleton = true;
  bool allowWarningOutputs = true;
  bool allowDebugOutputs = true;
  bool allowAutoCleanUp = true;

  std::map<std::string, std::vector<EventListener>> _listeners;

  static velmora::Ref<EventManager> instance;
  static bool _created;

  bool addEventListener(const std::string& eventType, velmora::SceneObject* listener, const std::string& function);
  bool recordEvent(const std::string& eventType);
  bool recordListener(const std::string& eventType, velmora::SceneObject* listener, const std::string& function);
  bool checkForListener(const std::string& eventType, velmora::SceneObject* listener);
  bool checkForEvent(const std::string& eventType) const;
  bool removeEventListener(const std::string& eventType, velmora::SceneObject* listener);
  void removeAllEventListeners(velmora::SceneObject* listener);
  bool dispatchEvent(CustomEvent& evt);
  bool deleteEvent(const std::string& eventType);
  void Setup() {}

  void awake() override;
  void onSceneLoaded(const std::string& sceneName) override;
  void onApplicationQuit() override;

 private:
  void warn(const std::string& text) const;
};
