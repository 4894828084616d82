#pragma once

#include "platform/engine/Component.h"

// A button object: a tap offers a rewarded video worth 1000 coins.
class AddCoins : public velmora::Component {
 public:
  void onTap() override;
};
