#include "run/PlyerMStright.h"

#include "platform/engine/StaticResets.h"

velmora::Ref<PlyerMStright> PlyerMStright::mee;
velmora::Ref<PlyerMStright> PlyerMStright::playerStraight;
int PlyerMStright::totalKeysNSR = 0;
bool PlyerMStright::magnetEnabled = false;

VELMORA_STATIC_RESET(PlyerMStright) {
  PlyerMStright::mee = nullptr;
  PlyerMStright::playerStraight = nullptr;
  PlyerMStright::totalKeysNSR = 0;
  PlyerMStright::magnetEnabled = false;
}
