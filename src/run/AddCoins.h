#pragma once

#include "platform/app/GameComponent.h"

// A button object: a tap offers a rewarded video worth 1000 coins.
class AddCoins : public velmora::GameComponent {
 public:
  void onTap() override;
};
