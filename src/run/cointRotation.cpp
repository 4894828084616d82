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

void cointRotation::update() {
  if (!PlyerMStright::magnetEnabled || !player) return;

  const velmora::Vec3 rider = player->position();
  if (SmoothFollowCs::mee && SmoothFollowCs::mee->magnetIcon)
    SmoothFollowCs::mee->magnetIcon->transform().setPosition(rider + kMagnetIconLift);
  const velmora::Vec3 here = transform().position();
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
