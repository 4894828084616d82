/*
 * Keeps one obstacle in play by moving it ahead of the runner again and again. A second after the
 * start it takes the runner from the track loop; from then on update compares their z positions
 * and jumps the obstacle once it lies more than 100 behind. Trigger contacts push it further on.
 */
#include "run/Obstacle.h"

#include "core/Tags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "run/LoopTrackCs.h"

namespace {
constexpr float kBehindRunner = 100;
constexpr int kMinAhead = 500;
constexpr int kMaxAheadExclusive = 1000;
constexpr float kStepOutOfObstacle = 30;
constexpr float kStepOutOfWood = 40;

// The update's own first tests, from the obstacle's record alone.
bool runnerMayBePast(const void* data) {
  const auto& pass = *static_cast<const PassRecord::Fields*>(data);
  if (!pass.runner) return false;
  const velmora::Vec3* at = pass.where.held();
  // With no position held the answer is yes, so update runs and asks for it. The comparison must
  // stay in step with the one in update.
  return !at || !(pass.runner->position().z - kBehindRunner <= at->z);
}
}  // namespace

void Obstacle::start() { startRoutine(findPlayer()); }

velmora::Routine Obstacle::findPlayer() {
  // The track loop creates the runner in its first frame; a second is plenty.
  co_await velmora::WaitSeconds{1};
  if (LoopTrackCs::looptrackCs) player = LoopTrackCs::looptrackCs->Player;
}

velmora::Component::UpdateTest Obstacle::updateTest() const { return {&runnerMayBePast, &*pass_}; }

void Obstacle::update() {
  if (!player) return;
  PlayerXpos = player->position().z - kBehindRunner;
  const velmora::Vec3 here = transform().position(pass_->where);
  if (PlayerXpos <= here.z) return;
  velmora::Random& random = engine().random();
  RandomX = random.range(0, static_cast<int>(coinPos.size()));
  RandomZ = static_cast<float>(random.range(kMinAhead, kMaxAheadExclusive));
  // With the runner at z 1300, PlayerXpos is 1200, so an obstacle at 1150 lands between 1700 and
  // 2199, which is 400 to 899 ahead of the runner.
  transform().setPosition({static_cast<float>(coinPos[static_cast<size_t>(RandomX)]), here.y, PlayerXpos + RandomZ});
}

void Obstacle::onTriggerStay(velmora::Collider& other) {
  const velmora::SceneObject& o = other.sceneObject();
  if (o.compareTag(Tags::Obstacle))
    transform().setPosition(transform().position() + velmora::Vec3{0, 0, kStepOutOfObstacle});
  if (o.compareTag(Tags::Wood)) transform().setPosition(transform().position() + velmora::Vec3{0, 0, kStepOutOfWood});
}
