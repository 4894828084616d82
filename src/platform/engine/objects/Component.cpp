/*
 * Carries a component's requests out through its scene object to the engine and its scheduler.
 * Names, tags and transforms are read from the owner, so they are shared by the components of one
 * object. SceneObject::attach sets the owner, so nothing here may be called from a component's
 * constructor.
 */
#include "platform/engine/objects/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"

namespace velmora {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }

void Component::setEnabled(bool enabled) {
  // Setting the same value again stops here, so the engine hears only of real changes, and with
  // the new flag already in place.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  owner_->engine().componentEnabledChanged(*this);
}

// Reads whether onEnable has been delivered, not enabled_ itself.
bool Component::isActiveAndEnabled() const { return enableNotified_ && !destroyed_; }

void Component::invoke(std::string_view method, float delay) { engine().scheduler().invoke(*this, method, delay); }

void Component::invokeRepeating(std::string_view method, float delay, float period) {
  engine().scheduler().invoke(*this, method, delay, period);
}

void Component::cancelInvoke() { engine().scheduler().cancelAll(*this); }
void Component::cancelInvoke(std::string_view method) { engine().scheduler().cancel(*this, method); }
bool Component::isInvoking() const { return engine().scheduler().pending(*this); }
bool Component::isInvoking(std::string_view method) const { return engine().scheduler().pending(*this, method); }

// False covers both an unknown name, which is silent, and an argument that does not fit, which is
// logged. SceneObject::sendMessage counts only the true results.
bool Component::callByName(std::string_view method, const MethodArg& arg) {
  const MethodTable* table = methodTable();
  const MethodTable::Entry* e = table ? table->find(method) : nullptr;
  if (!e) return false;
  if (!e->invoke(*this, arg)) {
    engine().log().warn("call of '{}' on {} skipped: the argument does not fit", method, name());
    return false;
  }
  return true;
}

// The test is on the object and on destruction, not on enabled_, so a switched-off component of an
// active object may still start one.
RoutineId Component::startRoutine(Routine routine) {
  // A routine cannot run on an inactive object, as in the engine the game was made for.
  if (!owner_->activeInHierarchy() || destroyed_) {
    engine().log().warn("routine not started: {} is inactive", name());
    return {};
  }
  return engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().scheduler().stop(id); }
void Component::stopAllRoutines() { engine().scheduler().stopAll(*this); }

}  // namespace velmora
