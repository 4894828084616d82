/*
 * Sizes the three captions once at start, skipping references that are not set.
 */
#include "menus/HelpScript.h"

#include "platform/engine/present/GuiTexture.h"

void HelpScript::start() {
  for (velmora::GuiTexture* caption : {Tilt_Right.get(), Tilt_Left.get(), Swipe_Up.get()})
    if (caption) GuiTextureSizer(*caption, kCaptionWidth, kCaptionHeight);
}
