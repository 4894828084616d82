#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"

// Swings its object back and forth between two points set relative to where it starts.
class pingPongMove : public velmora::GameComponent {
 public:
  float speed = 1.5f;
  float factor = 1;
  velmora::Vec3 startPos{0, 0, 0};  // offset of one end from the start position
  velmora::Vec3 endPos{0, 0, 0};    // offset of the other end
  float frictionFactor = 0.999f;    // kept for the scenes; the swing does not use it
  bool isTriggerControled = false;  // kept for the scenes; the swing does not use it

  void start() override;
  void update() override;

 private:
  velmora::Vec3 from_{0, 0, 0};
  velmora::Vec3 to_{0, 0, 0};
};
