#include "run/Booster.h"

#include "core/Tags.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kStepClear = 20;
}  // namespace

void Booster::onTriggerStay(velmora::Collider& other) {
  const velmora::SceneObject& o = other.sceneObject();
  // Only the pickup moves: the runner's speed is the track loop's business, and a booster
  // that lands in an obstacle must not bring the run to a halt.
  if (o.compareTag(Tags::Obstacle)) transform().setPosition(transform().position() + velmora::Vec3{0, 0, kStepClear});
  if (!o.compareTag(Tags::Ground)) transform().setPosition(transform().position() + velmora::Vec3{0, 0, kStepClear});
}
