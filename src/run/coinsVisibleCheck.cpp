#include "run/coinsVisibleCheck.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "run/LoopTrackCs.h"

namespace {
constexpr float kBehindRunner = 150;
}  // namespace

void coinsVisibleCheck::start() { coinSet = &sceneObject(); }

void coinsVisibleCheck::update() {
  if (!LoopTrackCs::looptrackCs || !LoopTrackCs::looptrackCs->Player) return;
  PlayerXpos = LoopTrackCs::looptrackCs->Player->position().z - kBehindRunner;
  if (PlayerXpos <= transform().position(where_).z) return;
  // A coin flip, so the sets behind the runner do not all come back in the same frame.
  tempNum = engine().random().range(0, 2);
  if (tempNum != 1) return;
  velmora::Transform& set = transform();
  // The coins lie apart in memory, most of them already on: each coin's object is asked
  // for at once, before they are switched on one by one, so the waits overlap.
  for (const velmora::Transform* coin : set.children()) coin->prefetchPosition();  // owner_ is on that line
  for (const velmora::Transform* coin : set.children()) __builtin_prefetch(&coin->sceneObject());
  for (int i = 0; i < set.childCount(); ++i) set.child(i)->sceneObject().setActive(true);
}
