#pragma once

#include "platform/services/PushService.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Log;
class ServiceQueue;
class Trace;
struct ServiceSettings;

// The push service in test mode: tags are recorded, and open() plays a notification to
// the registered handler at the next frame. A notification opened before the game
// registered waits for the registration, as one that launched the app does.
class SandboxPushService final : public PushService {
 public:
  SandboxPushService(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings);

  void init(const std::string& appId, const std::string& senderNumber, NotificationHandler handler) override;
  void setVibrationEnabled(bool enabled) override;
  void setInAppAlertsEnabled(bool enabled) override;
  void sendTag(const std::string& key, const std::string& value) override;

  // Steering: a notification with its extra data as a JSON object ("" for none). Values
  // that are not texts arrive as their JSON text (500 as "500"). Malformed data is a
  // diagnostic line and reaches nobody; false then.
  bool open(const std::string& message, const std::string& jsonExtraData, bool inFront);

  // Queries.
  bool registered() const { return static_cast<bool>(handler_); }
  bool vibrationEnabled() const { return vibration_; }
  bool inAppAlertsEnabled() const { return inAppAlerts_; }
  const std::map<std::string, std::string>& tags() const { return tags_; }
  std::string tag(std::string_view key) const;
  int delivered() const { return delivered_; }

 private:
  struct Notification {
    std::string message;
    std::optional<PushExtraData> extra;
    bool inFront = false;
  };

  void deliverWhenRegistered(Notification n);
  void tracePush(std::string_view call, std::string_view key, std::string_view value, std::string_view detail = {});

  Trace& trace_;
  Log& log_;
  ServiceQueue& queue_;
  std::string configuredAppId_;
  std::string configuredSender_;
  NotificationHandler handler_;
  bool vibration_ = true;
  bool inAppAlerts_ = true;
  std::map<std::string, std::string> tags_;
  std::vector<Notification> waiting_;
  int delivered_ = 0;
};

}  // namespace velmora
