/*
 * Steps the parent coin set along z on each trigger call with a fluid volume, until a first
 * collision ends the moves.
 */
#include "run/CoinCheck.h"

#include "core/Tags.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace {
constexpr float kStepOutOfWater = 10;
}  // namespace

void CoinCheck::onCollisionEnter(const velmora::Collision&) { colsWithGround = true; }

void CoinCheck::onTriggerStay(velmora::Collider& other) {
  if (colsWithGround || !other.sceneObject().compareTag(Tags::Fluid)) return;
  velmora::Transform* set = transform().parent();
  if (!set) return;
  // x and y become 0 as well: a set at z 95 lands at (0, 0, 105).
  set->setPosition({0, 0, set->position().z + kStepOutOfWater});
}
