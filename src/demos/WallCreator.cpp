/*
 * Steps forward one brick per column and stacks the rows upward from the original's height, so the
 * original stays in front of the first column. Only the exact main name builds, which keeps
 * renamed clones from building walls of their own.
 */
#include "demos/WallCreator.h"

#include "platform/engine/Engine.h"

void WallCreator::start() {
  if (sceneObject().name() != kMainBrick) return;
  velmora::Engine& e = engine();
  const velmora::Transform& brick = transform();
  const velmora::Vec3 along = brick.forward() * kBrickSize;
  // An upright brick has up.y 1, so row 2 lies 10 above row 0.
  const float rise = kBrickSize * brick.up().y;
  const velmora::Vec3 angles = brick.eulerAngles();
  const std::string cloneName = std::string(kMainBrick) + "(Clone)";
  velmora::Vec3 base = brick.position();
  for (int column = 1; column <= LengthTimes; ++column) {
    base += along;
    for (int row = 0; row < HeightTimes; ++row) {
      velmora::SceneObject* clone = e.resources().instantiate(e, brickTemplate);
      if (!clone) return;
      clone->setName(cloneName);
      clone->transform().setPosition({base.x, base.y + static_cast<float>(row) * rise, base.z});
      clone->transform().setEulerAngles(angles);
    }
  }
  lastLoc = base;
}
