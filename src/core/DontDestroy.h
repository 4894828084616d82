#pragma once

#include "platform/app/GameComponent.h"

// Keeps its scene object across scene loads, from the moment it is created.
class DontDestroy : public velmora::GameComponent {
 public:
  void awake() override;
};
