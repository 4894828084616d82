/*
 * Runs the game's static calls into the registered plug-in classes and sends plug-in answers back
 * to scene objects. A call is matched by class, then method, then argument count; a mismatch is
 * logged and recorded, and the caller gets no value. Answers do not come back through the call:
 * they are posted to the service queue and look for their scene object only when the queue runs
 * them. The record of calls keeps class names as views, so the storage behind those names must
 * stay in place as long as the record is read.
 */
#include "platform/services/SandboxAndroidBridge.h"

#include "platform/engine/Engine.h"
#include "platform/services/SandboxPluginClass.h"
#include "platform/services/ServiceQueue.h"

#include <algorithm>

namespace velmora {

SandboxAndroidBridge::SandboxAndroidBridge(Engine& engine, ServiceQueue& queue) : engine_(engine), queue_(queue) {
  // The record of calls grows all game long; room for a long session's calls is made at
  // launch (an hour of play makes about a hundred), past it the record grows as it must.
  calls_.reserve(256);
}

void SandboxAndroidBridge::addClass(SandboxPluginClass& pluginClass) { classes_.push_back(&pluginClass); }

SandboxPluginClass* SandboxAndroidBridge::findClass(std::string_view className) const {
  for (SandboxPluginClass* c : classes_)
    if (c->className() == className) return c;
  return nullptr;
}

std::string_view SandboxAndroidBridge::unknownClassName(std::string_view className) {
  for (const std::string& name : unknownClasses_)
    if (name == className) return name;
  // A list never moves its strings when it grows, so views handed out earlier stay valid; in a
  // vector, growth would leave them dangling. A repeated unknown name finds its first copy above
  // and adds nothing.
  return unknownClasses_.emplace_back(className);
}

std::optional<std::string> SandboxAndroidBridge::callStatic(std::string_view className, std::string_view method,
                                                            const std::vector<std::string>& args) {
  SandboxPluginClass* target = findClass(className);
  Call call{target ? target->className() : unknownClassName(className), std::string(method), args, std::nullopt, false};
  const SandboxPluginClass::Method* m = target ? target->findMethod(method) : nullptr;
  const int argc = static_cast<int>(args.size());
  if (!target) {
    engine_.log().warn("android: no class {} (static {} called with {} arguments)", className, method, argc);
  } else if (!m) {
    engine_.log().warn("android: {} has no static method {}", className, method);
  } else if (argc < m->minArgs || argc > m->maxArgs) {
    // A fixed count prints as one number, a range as both ends: limits 2 and 2 give "2", limits 1
    // and 3 give "1 to 3".
    engine_.log().warn("android: {}.{} takes {} arguments, called with {}", className, method,
                       m->minArgs == m->maxArgs ? std::to_string(m->minArgs)
                                                : std::to_string(m->minArgs) + " to " + std::to_string(m->maxArgs),
                       argc);
  } else {
    // Set before the call runs, so a call that raises a Java exception is still recorded as known,
    // but with no result.
    call.known = true;
    try {
      call.result = target->call(method, args);
    } catch (const AndroidJavaException& e) {
      engine_.log().warn("android: {}.{} raised {}", className, method, e.what());
      // Recorded here because the rethrow skips the record at the end of the function.
      record(std::move(call));
      throw;
    }
  }
  // Copied out first, since the next line moves the call and its result text away.
  std::optional<std::string> result = call.result;
  record(std::move(call));
  return result;
}

void SandboxAndroidBridge::record(Call call) {
  Trace& trace = engine_.trace();
  // The trace reads the call before it is moved into the list below.
  if (trace.enabled())
    trace.emit("plugin", Json{{"class", call.className},
                              {"method", call.method},
                              {"args", call.args},
                              {"result", call.result ? Json(*call.result) : Json(nullptr)}});
  calls_.push_back(std::move(call));
}

void SandboxAndroidBridge::withholdAnswerText(std::string method) { withheld_.push_back(std::move(method)); }

void SandboxAndroidBridge::answer(std::string objectName, std::string method, std::string text) {
  // Decided when the answer is made: a later withholdAnswerText does not cover answers already in
  // the queue.
  const bool withheld = std::find(withheld_.begin(), withheld_.end(), method) != withheld_.end();
  // The task owns its texts but only points at the bridge, so the bridge must still exist when the
  // queue runs it.
  queue_.post([this, withheld, objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
    const char* result = "delivered";
    const std::string shown = withheld ? std::string("...") : text;
    if (SceneObject* target = engine_.find(objectName)) {
      // The message gets its own copy because the trace below still needs the text. A result of 0
      // means that nothing took the message.
      if (target->sendMessage(method, std::string(text)) == 0) {
        result = "no receiver";
        engine_.log().warn("android: answer {}('{}') reached {}, which has no such method", method, shown, objectName);
      }
    } else {
      result = "no object";
      engine_.log().warn("android: answer {}('{}') lost: no active object named {}", method, shown, objectName);
    }
    Trace& trace = engine_.trace();
    if (trace.enabled())
      trace.emit("pluginAnswer", Json{{"object", objectName},
                                      {"method", method},
                                      {"text", withheld ? Json(nullptr) : Json(text)},
                                      {"result", result}});
  });
}

// Returns copies, so the list stays usable while further calls are recorded; the class names in it
// still point into the bridge's storage.
std::vector<SandboxAndroidBridge::Call> SandboxAndroidBridge::callsOf(std::string_view className,
                                                                      std::string_view method) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.className == className && c.method == method) out.push_back(c);
  return out;
}

size_t SandboxAndroidBridge::count(std::string_view className, std::string_view method) const {
  return static_cast<size_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const Call& c) { return c.className == className && c.method == method; }));
}

}  // namespace velmora
