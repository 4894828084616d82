#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/objects/Resources.h"

#include <memory>
#include <vector>

// Cycles the pattern a light casts through a row of cookies, as water's caustics ripple
// over the ground under it.
class CookieCycler : public velmora::GameComponent {
 public:
  std::vector<std::shared_ptr<const velmora::Texture>> cookies;
  float framesPerSecond = 12;

  void update() override;

 private:
  float time_ = 0;
};
