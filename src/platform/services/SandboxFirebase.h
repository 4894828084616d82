#pragma once

#include "platform/services/Firebase.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ServiceQueue;
class Trace;

// Firebase in test mode: the dependency check completes at the next frame with the
// status it is told (available by default); analytics events are recorded.
class SandboxFirebase final : public Firebase {
 public:
  struct LoggedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool collected = false;  // analytics collection was on when it was logged
  };

  SandboxFirebase(Trace& trace, ServiceQueue& queue);

  void checkAndFixDependencies(Callback<void(FirebaseDependencyStatus)> done) override;
  void setAnalyticsCollectionEnabled(bool enabled) override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  // Steering and queries.
  void setDependencyStatus(FirebaseDependencyStatus status) { status_ = status; }
  bool collectionEnabled() const { return collectionEnabled_; }
  const std::vector<LoggedEvent>& loggedEvents() const { return events_; }
  size_t countLogged(std::string_view name) const;

 private:
  void traceRecord(std::string_view field, std::string_view what, std::string_view name, std::string_view detail,
                   const std::vector<AnalyticsParameter>& parameters);

  Trace& trace_;
  ServiceQueue& queue_;
  FirebaseDependencyStatus status_ = FirebaseDependencyStatus::Available;
  // Firebase collects analytics unless the app switches it off.
  bool collectionEnabled_ = true;
  std::vector<LoggedEvent> events_;
};

}  // namespace velmora
