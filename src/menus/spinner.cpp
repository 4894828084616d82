/*
 * Turns its object by a fixed step per frame, so 60 frames make 60 degrees however long they take,
 * and places the hero on arrow presses.
 */
#include "menus/spinner.h"

#include "platform/engine/Engine.h"

void spinner::update() {
  transform().rotate(velmora::Vec3{0, 1, 0}, 1, velmora::Space::Self);
  const velmora::Input& in = engine().input();
  if (!myHero) return;
  if (in.keyWentDown(velmora::Key::LeftArrow)) myHero->transform().setLocalPosition(kNear);
  if (in.keyWentDown(velmora::Key::RightArrow)) myHero->transform().setLocalPosition(kFar);
}
