#include "run/SmoothFollowCs.h"

#include "platform/engine/StaticResets.h"

velmora::Ref<SmoothFollowCs> SmoothFollowCs::mee;

VELMORA_STATIC_RESET(SmoothFollowCs) { SmoothFollowCs::mee = nullptr; }
