#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The runner: forward motion, tilt and swipe steering, jumps, the ground probe, every
// contact of the run, and the run-end steps.
class PlyerMStright : public velmora::Component {
 public:
  static velmora::Ref<PlyerMStright> mee;
  static velmora::Ref<PlyerMStright> playerStraight;
  static int totalKeysNSR;
  static bool magnetEnabled;

  float PlayerVelocity = 90;

  // Doubles the coin balance "totalcoins" and shows it on the try-again board.
  void AddMoreCoins();
};
