#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class SceneObject;
}

// Brings a try-again board in the first time it comes up: the board slides in from the
// side and fades up, its buttons rise into their row and its texts slide into place.
// Positions are screen fractions within the board's root.
class TryAgainTween : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::SceneObject> Btn1;
  velmora::Ref<velmora::SceneObject> Btn2;
  velmora::Ref<velmora::SceneObject> Btn3;
  velmora::Ref<velmora::SceneObject> Board;
  velmora::Ref<velmora::SceneObject> Text1;
  velmora::Ref<velmora::SceneObject> Text2;
  velmora::Ref<velmora::SceneObject> Text3;

  void start() override;
};
