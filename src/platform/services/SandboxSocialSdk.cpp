#include "platform/services/SandboxSocialSdk.h"

#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceText.h"

namespace velmora {

void SandboxSocialSdk::init() { record("init", ""); }

void SandboxSocialSdk::logIn(const std::vector<std::string>& permissions) {
  record("logIn", joinTexts(permissions, ","));
}

void SandboxSocialSdk::graphQuery(const std::string& query) { record("graphQuery", query); }

void SandboxSocialSdk::post(const std::string& path, const std::map<std::string, std::string>& fields) {
  std::string detail = path;
  for (const auto& [name, value] : fields) detail += " " + name + "=" + value;
  record("post", std::move(detail));
}

void SandboxSocialSdk::appRequest(const std::string& message, const std::vector<std::string>& recipients) {
  record("appRequest", message + " to " + joinTexts(recipients, ","));
}

void SandboxSocialSdk::record(std::string_view operation, std::string detail) {
  if (trace_.enabled()) trace_.emit("social", Json{{"call", operation}, {"detail", detail}});
  calls_.push_back(Call{std::string(operation), std::move(detail)});
}

}  // namespace velmora
