#include "run/coinsVisibleCheck.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "run/LoopTrackCs.h"

namespace {
constexpr float kBehindRunner = 150;

// The update's own first tests, from the track loop and the set's kept position alone.
bool runnerMayBePast(const void* data) {
  const LoopTrackCs* loop = LoopTrackCs::looptrackCs.get();
  if (!loop || !loop->Player) return false;
  const velmora::Vec3* at = static_cast<const PassRecord::Fields*>(data)->where.held();
  return !at || !(loop->Player->position().z - kBehindRunner <= at->z);
}
}  // namespace

void coinsVisibleCheck::start() { coinSet = &sceneObject(); }

// Back on after a while off: look at the coins again before trusting them.
void coinsVisibleCheck::onEnable() { allOn_ = false; }

velmora::Component::UpdateTest coinsVisibleCheck::updateTest() const { return {&runnerMayBePast, &*pass_}; }

void coinsVisibleCheck::update() {
  if (!LoopTrackCs::looptrackCs || !LoopTrackCs::looptrackCs->Player) return;
  PlayerXpos = LoopTrackCs::looptrackCs->Player->position().z - kBehindRunner;
  if (PlayerXpos <= transform().position(pass_->where).z) return;
  // A coin flip, so the sets behind the runner do not all come back in the same frame.
  // Drawn every frame the set is behind, whether or not it has anything left to do, so the
  // draws of the rest of the game stay where they are.
  velmora::Engine& e = engine();
  tempNum = e.random().range(0, 2);
  if (tempNum != 1) return;
  if (allOn_ && allOnEpoch_ == e.switchOffEpoch()) return;
  // Taken before switching on: anything switched off from here on is seen next time.
  allOnEpoch_ = e.switchOffEpoch();
  allOn_ = true;
  velmora::Transform& set = transform();
  // The coins lie apart in memory, most of them already on: each coin's object is asked
  // for at once, before they are switched on one by one, so the waits overlap.
  for (const velmora::Transform* coin : set.children()) coin->prefetchPosition();  // owner_ is on that line
  for (const velmora::Transform* coin : set.children()) __builtin_prefetch(&coin->sceneObject());
  for (int i = 0; i < set.childCount(); ++i) set.child(i)->sceneObject().setActive(true);
}
