#include "social/GSConfig.h"

#include "platform/engine/StaticResets.h"

std::string GSConfig::LeaderBoardID;

VELMORA_STATIC_RESET(GSConfig) { GSConfig::LeaderBoardID.clear(); }
