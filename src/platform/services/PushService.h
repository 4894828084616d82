#pragma once

#include "platform/services/Callback.h"

#include <map>
#include <optional>
#include <string>

namespace velmora {

// The extra data of a notification: text keys to text values.
using PushExtraData = std::map<std::string, std::string>;

// Called when the player opens a notification, or when one arrives while the game is in
// front (`inFront`). The extra data is missing when the notification carries none.
using NotificationHandler =
    Callback<void(const std::string& message, const std::optional<PushExtraData>& extraData, bool inFront)>;

// The push-notification service: registration, device tags and the opened-notification
// handler, which is called on the main thread during a frame.
//
// Trace: every call is one `push` event {"call": <operation>, "key", "value", "detail"};
// operations: "init", "setVibrationEnabled", "setInAppAlertsEnabled", "sendTag", and the
// sandbox's "open" (a notification delivered, or refused with a reason in "detail").
// The app id and sender number appear masked.
class PushService {
 public:
  virtual ~PushService() = default;

  virtual void init(const std::string& appId, const std::string& senderNumber, NotificationHandler handler) = 0;
  virtual void setVibrationEnabled(bool enabled) = 0;
  // Off: a notification that arrives while the game is in front shows no alert.
  virtual void setInAppAlertsEnabled(bool enabled) = 0;
  virtual void sendTag(const std::string& key, const std::string& value) = 0;
};

}  // namespace velmora
