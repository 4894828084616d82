#include "menus/HorseSelectionTween.h"

#include "platform/engine/StaticResets.h"

velmora::Ref<HorseSelectionTween> HorseSelectionTween::Inst;
int HorseSelectionTween::horseIndex = 1;

VELMORA_STATIC_RESET(HorseSelectionTween) {
  HorseSelectionTween::Inst = nullptr;
  HorseSelectionTween::horseIndex = 1;
}
