#pragma once

#include "platform/app/GameComponent.h"

// The coin-doubling video: a scene button calls AddCoins, and a finished rewarded video
// doubles the coin balance.
class UnlockAll : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  void AddCoins();
};
