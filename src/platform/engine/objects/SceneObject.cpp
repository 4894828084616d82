#include "platform/engine/objects/SceneObject.h"

#include "platform/engine/Engine.h"

namespace velmora {

SceneObject::SceneObject(Engine& engine, std::string name, int instanceId)
    : engine_(&engine), instanceId_(instanceId), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  invalidateRefs();
  for (auto& c : components_) c->invalidateRefs();
  // Components go before the transform they sit on.
  components_.clear();
}

void SceneObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  // Room for the few an object has, at once: growing one by one took a block from the
  // heap for each of them.
  if (components_.empty()) components_.reserve(kComponentsAtFirst);
  components_.push_back(std::move(c));
  engine_->componentAttached(ref);
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  if (!active) engine_->noteSwitchOff();
  const Transform* parent = transform_.parent();
  const bool parentActive = !parent || parent->sceneObject().activeInHierarchy_;
  setActiveInHierarchy(active && parentActive);
}

void SceneObject::parentChanged() {
  const Transform* parent = transform_.parent();
  const bool parentActive = !parent || parent->sceneObject().activeInHierarchy_;
  setActiveInHierarchy(activeSelf_ && parentActive);
}

void SceneObject::setActiveInHierarchy(bool active) {
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  engine_->objectActivationChanged(*this, active);
  // A callback may have flipped this object again; children follow its current state.
  const bool now = activeInHierarchy_;
  const auto& children = transform_.children();
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = children[i]->sceneObject();
    child.setActiveInHierarchy(now && child.activeSelf_);
  }
}

int SceneObject::sendMessage(std::string_view method, const MethodArg& arg) {
  int received = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (c.callByName(method, arg)) ++received;
  }
  if (received == 0) engine_->log().debug("message '{}' to {} has no receiver", method, name_);
  return received;
}

}  // namespace velmora
