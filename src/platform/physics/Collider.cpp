#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace velmora {

Collider::Collider() = default;

Collider::~Collider() {
  // The engine disables a collider before destroying it; this only catches a collider
  // torn down some other way, and it goes without telling anyone.
  if (world_ && state_) world_->removeCollider(*this, false);
  if (world_ && spare_ && spare_->parked) world_->dropParked(*this);
}

void Collider::onEnable() {
  world_ = engine().findModule<PhysicsWorld>();
  if (!world_) {
    engine().log().warn("collider on '{}' finds no physics world and takes no part in physics", name());
    return;
  }
  world_->addCollider(*this);
}

void Collider::onDisable() {
  if (world_ && state_) world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->colliderChanged(*this, kDirtyAttach | kDirtyReplace | kDirtyPose);
}

void Collider::setCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  if (world_) world_->colliderChanged(*this, kDirtyPose | kDirtyCentre);
}

void Collider::shapeChanged() {
  for (ColliderState* s : {state_.get(), spare_.get()})
    if (s) s->shapeCurrent = false;
  if (world_) world_->colliderChanged(*this, kDirtyShape | kDirtyPose);
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  return shapeBounds(t.transformPoint(center_), t.rotation(), t.lossyScale());
}

Rigidbody* Collider::attachedRigidbody() const {
  if (state_ && (state_->placement == Placement::BodyChild || state_->placement == Placement::BodyTrigger))
    return state_->body;
  // Not placed yet (or static): the nearest body in a world above, as the next sync will
  // find it. The records hold only bodies that are in a world.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const TransformRecord* record = recordOf(*t); record && !record->bodies.empty()) return record->bodies.front();
  return nullptr;
}

}  // namespace velmora
