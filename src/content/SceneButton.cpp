/*
 * Passes a tap on as the named message and logs a warning when no component takes it.
 */
#include "content/SceneButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"

void SceneButton::onTap() {
  velmora::SceneObject& receiver = target ? *target : sceneObject();
  if (receiver.sendMessage(onClick) == 0)
    engine().log().warn("button {}: nothing on {} takes '{}'", name(), receiver.name(), onClick);
}
