/*
 * Keeps two flags for the button overlay and emits a trace event on every create, show and hide
 * call, even one that changes nothing.
 */
#include "platform/services/PlusOneButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"

namespace velmora {

void PlusOneButton::createButtons() {
  traceCall("plusOne.create");
  // A repeated create must not reveal buttons that hide() has hidden.
  if (created_) return;
  created_ = true;
  visible_ = true;
}

void PlusOneButton::show() {
  traceCall("plusOne.show");
  visible_ = true;
}

void PlusOneButton::hide() {
  traceCall("plusOne.hide");
  visible_ = false;
}

void PlusOneButton::traceCall(const char* call) {
  Trace& trace = engine().trace();
  if (!trace.enabled()) return;
  trace.emit("games", Json{{"call", call}, {"id", name()}, {"value", ""}, {"detail", ""}});
}

}  // namespace velmora
