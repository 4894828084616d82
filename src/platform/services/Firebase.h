#pragma once

#include "platform/services/Callback.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

enum class FirebaseDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableUpdateRequired };

// "available", "unavailableDisabled", "unavailableMissing", "unavailableUpdateRequired".
std::string_view firebaseStatusName(FirebaseDependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

// Firebase: the dependency check and the analytics events.
//
// Threads: on a phone the completion of checkAndFixDependencies may run on a worker
// thread. The game does nothing there but write a log line and switch analytics
// collection on, both of which are safe off the main thread. The sandbox completes it on
// the main thread, one frame later.
//
// Trace: every call and every event is one `firebase` event
//   {"call": <operation>, "name", "detail", "params"}   operations: "checkAndFixDependencies",
//       "setAnalyticsCollectionEnabled", "logEvent"
//   {"event": "dependenciesChecked", "name": "", "detail": <status name>, "params": {}}
// "name" is the analytics event's name, "params" its parameters as an object, "detail"
// the switch ("true"/"false") or the status.
class Firebase {
 public:
  virtual ~Firebase() = default;

  virtual void checkAndFixDependencies(Callback<void(FirebaseDependencyStatus)> done) = 0;
  virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

}  // namespace velmora
