/*
 * Stands in for Firebase: calls are written to the trace, and analytics events are also kept in
 * memory for counting. The dependency check is the only call that answers, and it does so through
 * the service queue rather than inside the call. Switching collection off drops nothing; it only
 * marks the events logged from then on.
 */
#include "platform/services/SandboxFirebase.h"

#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceQueue.h"

#include <algorithm>

namespace velmora {

std::string_view firebaseStatusName(FirebaseDependencyStatus status) {
  switch (status) {
    case FirebaseDependencyStatus::Available:
      return "available";
    case FirebaseDependencyStatus::UnavailableDisabled:
      return "unavailableDisabled";
    case FirebaseDependencyStatus::UnavailableMissing:
      return "unavailableMissing";
    case FirebaseDependencyStatus::UnavailableUpdateRequired:
      return "unavailableUpdateRequired";
  }
  return "unknown";
}

SandboxFirebase::SandboxFirebase(Trace& trace, ServiceQueue& queue) : trace_(trace), queue_(queue) {}

void SandboxFirebase::checkAndFixDependencies(Callback<void(FirebaseDependencyStatus)> done) {
  traceRecord("call", "checkAndFixDependencies", "", "", {});
  // The status is captured now, so a setDependencyStatus made before the queue runs affects only
  // later checks.
  queue_.post([this, status = status_, done = std::move(done)] {
    traceRecord("event", "dependenciesChecked", "", firebaseStatusName(status), {});
    done(status);
  });
}

void SandboxFirebase::setAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  traceRecord("call", "setAnalyticsCollectionEnabled", "", enabled ? "true" : "false", {});
}

void SandboxFirebase::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  events_.push_back(LoggedEvent{name, parameters, collectionEnabled_});
  traceRecord("call", "logEvent", name, collectionEnabled_ ? "" : "collection off", parameters);
}

// Events logged while collection was off count too: one logged with it on and one with it off give
// 2.
size_t SandboxFirebase::countLogged(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(events_.begin(), events_.end(), [&](const LoggedEvent& e) { return e.name == name; }));
}

void SandboxFirebase::traceRecord(std::string_view field, std::string_view what, std::string_view name,
                                  std::string_view detail, const std::vector<AnalyticsParameter>& parameters) {
  if (!trace_.enabled()) return;
  Json params = Json::object();
  // Visiting the value keeps its own type in the JSON instead of turning it into text; of two
  // parameters with the same name, the later one wins.
  for (const AnalyticsParameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  trace_.emit("firebase", Json{{field, what}, {"name", name}, {"detail", detail}, {"params", std::move(params)}});
}

}  // namespace velmora
