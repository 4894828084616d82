#pragma once

#include "platform/app/GameComponent.h"

// Takes the configuration's relay message "showInterstitial", which another ad network's
// interstitial once answered; this game has none, so the message only arrives.
class CBMessages : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  void showInterstitial() {}
};
