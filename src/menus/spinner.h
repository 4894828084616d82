#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class SceneObject;
}

// A turntable: it turns a degree a frame about its y axis; the left and right arrows put
// the hero on it nearer or farther out.
class spinner : public velmora::GameComponent {
 public:
  static constexpr velmora::Vec3 kNear{16, 0, 0};
  static constexpr velmora::Vec3 kFar{25, 0, 0};

  velmora::Ref<velmora::SceneObject> myHero;

  void update() override;
};
