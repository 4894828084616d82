#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The horse-selection scene: the game's menu with its four boards.
class HorseSelectionTween : public velmora::Component {
 public:
  static velmora::Ref<HorseSelectionTween> Inst;
  static int horseIndex;  // the horse shown, 1 ... 6

  // Unlocks the horse shown (the last watch-to-unlock video was seen).
  void CheckUnLock();
};
