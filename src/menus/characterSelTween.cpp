#include "menus/characterSelTween.h"

#include "platform/engine/base/StaticResets.h"

std::string characterSelTween::charSelected;

VELMORA_STATIC_RESET(characterSelTween) { characterSelTween::charSelected.clear(); }
