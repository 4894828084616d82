/*
 * Keeps no state of its own: every frame repeats the same fade request.
 */
#include "menus/screenTransition.h"

#include "platform/engine/present/ScreenFader.h"

void screenTransition::update() {
  velmora::ScreenFader::of(engine()).fadeAndLoad(kTargetScene, velmora::Color{0, 1, 1, 1}, kFadeSeconds, kFadeSeconds);
}
