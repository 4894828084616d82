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
// registered waits for the registration, as one that launched the app does. Each
// notification gets an id of its own ("notification-1", "notification-2" ... in the
// order opened); deliverAgain() replays the last one with its id, as a phone does when
// it brings back the game a notification launched.
class SandboxPushService final : public PushService {
 public:
  SandboxPushService(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings);

  void init(const std::string& appId, const std::string& senderNumber, NotificationHandler handler) override;
  void setVibrationEnabled(bool enabled) override;
  void setInAppAlertsEnabled(bool enabled) override;
  void sendTag(const std::string& key, const std::string& value, TagName name = TagName::Plain) override;

  // Steering: a notification with its extra data as a JSON object ("" for none). Values
  // that are not texts arrive as their JSON text (500 as "500"). Malformed data is a
  // diagnostic line and reaches nobody; false then.
  bool open(const std::string& message, const std::string& jsonExtraData, bool inFront);
  // The last notification opened, delivered once more with the same id; false (and a
  // diagnostic line) when none has been opened yet.
  bool deliverAgain();

  // Queries.
  bool registered() const { return static_cast<bool>(handler_); }
  bool vibrationEnabled() const { return vibration_; }
  bool inAppAlertsEnabled() const { return inAppAlerts_; }
  const std::map<std::string, std::string>& tags() const { return tags_; }
  std::string tag(std::string_view key) const;
  int delivered() const { return delivered_; }

 private:
  void deliverWhenRegistered(PushNotification n);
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
  std::vector<PushNotification> waiting_;
  std::optional<PushNotification> last_;
  int opened_ = 0;
  int delivered_ = 0;
};

}  // namespace velmora
