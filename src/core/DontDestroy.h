#pragma once

#include "platform/engine/Component.h"

// Keeps its scene object across scene loads, from the moment it is created.
class DontDestroy : public velmora::Component {
 public:
  void awake() override;
};
