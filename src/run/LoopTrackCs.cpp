#include "run/LoopTrackCs.h"

#include "platform/engine/StaticResets.h"

velmora::Ref<LoopTrackCs> LoopTrackCs::looptrackCs;
velmora::Ref<LoopTrackCs> LoopTrackCs::mee;

VELMORA_STATIC_RESET(LoopTrackCs) {
  LoopTrackCs::looptrackCs = nullptr;
  LoopTrackCs::mee = nullptr;
}
