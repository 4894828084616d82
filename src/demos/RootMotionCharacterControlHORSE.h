#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class Animation;
}

class CharacterMover;
class RootMotionComputer;

// The horse locomotion demo driven by layered clips with root motion: W walks (with shift
// it gallops), A and D turn, 1 to 5 graze, kick, rear, jump and buck; the horse goes
// where its clips carry it.
class RootMotionCharacterControlHORSE : public velmora::GameComponent {
 public:
  static constexpr float kGaitBlend = 0.5f;
  static constexpr float kActionFade = 0.2f;

  float turningSpeed = 90;
  velmora::Ref<RootMotionComputer> rootMotion;  // found on the object when not set
  velmora::Ref<CharacterMover> mover;           // likewise
  velmora::Ref<velmora::Animation> animation;   // likewise

  void start() override;
  void update() override;
  void lateUpdate() override;
};
