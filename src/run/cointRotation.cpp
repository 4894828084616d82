#include "run/cointRotation.h"

#include "core/Tags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

namespace {
constexpr float kMagnetHeight = -2;
constexpr float kMagnetReach = 30;
constexpr float kMagnetSpeed = 200;
const velmora::Vec3 kMagnetIconLift{0, 6, 0};

// Where the update puts the magnet's icon, when there is one.
velmora::Transform* magnetIcon() {
  return SmoothFollowCs::mee && SmoothFollowCs::mee->magnetIcon ? &SmoothFollowCs::mee->magnetIcon->transform()
                                                                : nullptr;
}

// The update's own tests, from the coin's record and the icon alone: with a magnet on
// and a runner to pull to, an icon the update would move (a coin has moved it there
// already this frame, nearly always), or the coin nearer than the magnet's reach by a
// position still held.
bool pullMayHaveWork(const void* data) {
  const auto& pass = *static_cast<const PassRecord::Fields*>(data);
  if (!PlyerMStright::magnetEnabled || !pass.runner) return false;
  const velmora::Vec3 rider = pass.runner->position();
  if (const velmora::Transform* icon = magnetIcon()) {
    const velmora::Vec3 over = rider + kMagnetIconLift;
    if ((icon->parent() ? icon->parent()->inverseTransformPoint(over) : over) != icon->localPosition()) return true;
  }
  const velmora::Vec3* at = pass.where.held();
  return !at || velmora::math::distance(rider, *at) < kMagnetReach;
}
}  // namespace

void cointRotation::start() {
  startRoutine(wait("start"));
  rotVal = engine().random().range(1.2f, 1.6f);
  oldPos = transform().localPosition();
  // The turn is about the coin's own origin, where its sphere sits, so the physics world
  // never has to hear about it.
  // The first turn is the start frame's, as the first update's would be.
  transform().spin(velmora::Vec3{1, 0, 0}, rotVal, true);
}

// Switched on again, the coin turns on from the next frame; before its start it has no
// speed yet.
void cointRotation::onEnable() {
  if (started()) transform().spin(velmora::Vec3{1, 0, 0}, rotVal);
}

void cointRotation::onDisable() { transform().stopSpin(); }

velmora::Routine cointRotation::wait(std::string str) {
  co_await velmora::WaitSeconds{2};
  // The chase camera has found the rider by now.
  if (str == "start" && SmoothFollowCs::mee && SmoothFollowCs::mee->enabled()) player = SmoothFollowCs::mee->target;
}

const bool* cointRotation::updateGate() const { return &PlyerMStright::magnetEnabled; }

velmora::Component::UpdateTest cointRotation::updateTest() const { return {&pullMayHaveWork, &*pass_}; }

void cointRotation::update() {
  if (!PlyerMStright::magnetEnabled || !player) return;

  const velmora::Vec3 rider = player->position();
  if (velmora::Transform* icon = magnetIcon()) icon->setPosition(rider + kMagnetIconLift);
  const velmora::Vec3 here = transform().position(pass_->where);
  range = velmora::math::distance(rider, here);
  if (range < kMagnetReach) {
    const float step = engine().time().deltaTime() * kMagnetSpeed;
    transform().setPosition(velmora::math::moveTowards(here, {rider.x, kMagnetHeight, rider.z}, step));
  }
}

void cointRotation::onTriggerEnter(velmora::Collider& other) {
  if (!other.sceneObject().compareTag(Tags::Player)) return;
  engine().log().info("coin taken by the runner");
  transform().setLocalPosition(oldPos);
}
