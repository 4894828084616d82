#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class SceneObject;
}

// The more-games icon: it pulses once a second while two sparks run round it in opposite
// directions, one lap every three seconds. Each step sets up the next by a delayed call.
class type3Script : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  velmora::Ref<velmora::SceneObject> MGIcon;
  velmora::Ref<velmora::SceneObject> type3Spark1;
  velmora::Ref<velmora::SceneObject> type3Spark2;
  float sparkMoveSpeed = 0;  // seconds of a long side; the first frame sets it to 1
  float posX = 0;
  float posY = 0;

  void start() override;

  void scaleOut();
  void scaleIn();
  void moveTo1();
  void moveTo2();
  void moveTo3();
  void moveTo4();

 private:
  void scaleTo(float scale);
  void moveSpark(const velmora::Ref<velmora::SceneObject>& spark, const char* axis, float to, float time);
};
