/*
 * Marks its object in awake(), so no other call is needed.
 */
#include "core/DontDestroy.h"

#include "platform/engine/Engine.h"

void DontDestroy::awake() { engine().dontDestroyOnLoad(sceneObject()); }
