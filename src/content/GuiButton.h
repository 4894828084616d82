#pragma once

#include "core/PressReleaseButtons.h"
#include "core/WidthSizing.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/MethodTable.h"

#include <string>

namespace velmora {
class SceneObject;
}

// The scene's own wiring of a GUI texture on its object to an operation, as a button of
// the scene editor would: a press inside it, while it is drawn, shrinks it with the click
// sound, and a release inside it sends the message `onClick` (with `argument`, when it
// has one) to the target: the object set, else the active object named `targetName` (one
// an earlier scene keeps), else its own. It can size its texture from the screen width, as
// the screens size the buttons they know.
class GuiButton : public velmora::GameComponent, public velmora::WidthSizing {
 public:
  bool sizeToWidth = false;
  velmora::Ref<velmora::SceneObject> target;
  std::string targetName;
  std::string onClick;
  velmora::MethodArg argument;

  void start() override;
  void update() override;

 private:
  void send();

  velmora::PressReleaseButtons buttons_;
};

// Sends the message `method` to the components of its own object when the scene starts,
// as a scene's start event would.
class SceneStartMessage : public velmora::GameComponent {
 public:
  std::string method;

  void start() override;
};
