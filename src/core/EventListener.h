#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/SceneObject.h"

#include <string>

// One registration with the event dispatcher: the listener object, identified by its
// instance id written as decimal text, and the name of the method to call on it.
class EventListener {
 public:
  std::string name;
  velmora::Ref<velmora::SceneObject> listener;
  std::string function;
};
