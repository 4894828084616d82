/*
 * Gives each sandbox plug-in class its steering by method name: a call either raises the Java
 * exception it was told to, or runs the subclass's handle and answers with the told reply or
 * handle's own result.
 */
#include "platform/services/SandboxPluginClass.h"

#include "platform/services/AndroidBridge.h"

namespace velmora {

const SandboxPluginClass::Method* SandboxPluginClass::findMethod(std::string_view name) const {
  for (const Method& m : methods())
    if (m.name == name) return &m;
  return nullptr;
}

void SandboxPluginClass::setReply(std::string_view method, std::optional<std::string> reply) {
  // A stored std::nullopt is an entry too and means "no answer", unlike a missing entry, which
  // lets the method's own result through.
  replies_.insert_or_assign(std::string(method), std::move(reply));
}

void SandboxPluginClass::clearReply(std::string_view method) {
  if (auto it = replies_.find(method); it != replies_.end()) replies_.erase(it);
}

void SandboxPluginClass::setFailing(std::string_view method, bool failing) {
  if (failing)
    failing_.emplace(method);
  else if (auto it = failing_.find(method); it != failing_.end())
    failing_.erase(it);
}

std::optional<std::string> SandboxPluginClass::call(std::string_view method, const std::vector<std::string>& args) {
  // Tested before handle, so a failing call has no effect such as a toast.
  if (failing(method))
    throw AndroidJavaException("java.lang.RuntimeException in " + std::string(className()) + "." + std::string(method));
  // The call still does what it does (a toast still shows); only its answer is told.
  std::optional<std::string> own = handle(method, args);
  if (auto it = replies_.find(method); it != replies_.end()) return it->second;
  return own;
}

}  // namespace velmora
