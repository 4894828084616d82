#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <string>

namespace velmora {
class SceneObject;
}

// The scene's own wiring of a tappable object to an operation: a tap on one of the
// object's colliders sends the message `onClick` to `target` (its own object when none
// is set), as a button of the scene editor would.
class SceneButton : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::SceneObject> target;
  std::string onClick;

  void onTap() override;
};
