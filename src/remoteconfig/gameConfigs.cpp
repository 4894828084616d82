#include "remoteconfig/gameConfigs.h"

#include "platform/engine/base/StaticResets.h"

velmora::Ref<gameConfigs> gameConfigs::mee;
bool gameConfigs::ForMobile = true;

VELMORA_STATIC_RESET(gameConfigs) {
  gameConfigs::mee = nullptr;
  gameConfigs::ForMobile = true;
}
