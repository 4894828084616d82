#pragma once

#include "platform/services/Callback.h"

#include <map>
#include <optional>
#include <string>

namespace velmora {

// The extra data of a notification: text keys to text values.
using PushExtraData = std::map<std::string, std::string>;

// One notification as the service hands it to the game.
struct PushNotification {
  // The service's own id of the notification. A notification delivered again (the phone
  // replays the one that launched the game when it brings the game back) keeps its id.
  std::string id;
  std::string message;
  // Missing when the notification carries none.
  std::optional<PushExtraData> extraData;
  // It arrived while the game was in front; otherwise the player opened it.
  bool inFront = false;
};

// Called when the player opens a notification, or when one arrives while the game is in
// front.
using NotificationHandler = Callback<void(const PushNotification& notification)>;

// The push-notification service: registration, device tags and the opened-notification
// handler, which is called on the main thread during a frame.
//
// Trace: every call is one `push` event {"call": <operation>, "key", "value", "detail"};
// operations: "init", "setVibrationEnabled", "setInAppAlertsEnabled", "sendTag", and the
// sandbox's "open" (a notification delivered, "key" its id and "value" its message, or
// refused with a reason in "detail"). The app id and sender number appear masked, and so
// does the name of a private tag.
class PushService {
 public:
  // A tag whose name is a secret of the game's own (the tester code): the service gets
  // it as it is, the log and the trace never show it.
  enum class TagName { Plain, Private };

  virtual ~PushService() = default;

  virtual void init(const std::string& appId, const std::string& senderNumber, NotificationHandler handler) = 0;
  virtual void setVibrationEnabled(bool enabled) = 0;
  // Off: a notification that arrives while the game is in front shows no alert.
  virtual void setInAppAlertsEnabled(bool enabled) = 0;
  virtual void sendTag(const std::string& key, const std::string& value, TagName name = TagName::Plain) = 0;
};

}  // namespace velmora
