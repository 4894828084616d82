#include "run/Gui_PlayArea.h"

#include "platform/engine/StaticResets.h"

velmora::Ref<Gui_PlayArea> Gui_PlayArea::mee;
velmora::Ref<Gui_PlayArea> Gui_PlayArea::gui;
bool Gui_PlayArea::gamePause = false;

VELMORA_STATIC_RESET(Gui_PlayArea) {
  Gui_PlayArea::mee = nullptr;
  Gui_PlayArea::gui = nullptr;
  Gui_PlayArea::gamePause = false;
}
