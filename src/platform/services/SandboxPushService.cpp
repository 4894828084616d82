/*
 * Plays push notifications to the handler given to init and records tags and settings. A
 * notification goes from open through deliverWhenRegistered, which either parks it in waiting_
 * until a handler exists or posts its delivery on the service queue. Wrong ids are only warned
 * about and do not stop registration. Ids pass through maskedSetting before they reach the trace
 * or the log.
 */
#include "platform/services/SandboxPushService.h"

#include "platform/engine/base/Log.h"
#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceText.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {
bool allDigits(std::string_view s) {
  // An empty text is refused explicitly, since all_of is true for an empty range. A leading plus
  // sign fails as well.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool looksLikeUuid(std::string_view s) {
  // 32 hex digits and 4 dashes make 36 characters, grouped 8-4-4-4-12, which puts the dashes at
  // indexes 8, 13, 18 and 23.
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters because isxdigit is undefined for a negative char.
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
}  // namespace

SandboxPushService::SandboxPushService(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings)
    : trace_(trace),
      log_(log),
      queue_(queue),
      configuredAppId_(settings.pushAppId),
      configuredSender_(settings.pushSenderNumber) {}

void SandboxPushService::init(const std::string& appId, const std::string& senderNumber, NotificationHandler handler) {
  tracePush("init", "", "", "app " + maskedSetting(appId) + ", sender " + maskedSetting(senderNumber));
  // The service would register with any ids; wrong ones only mean no notifications ever
  // arrive, which is worth a line here.
  if (!looksLikeUuid(appId)) log_.warn("push: the app id {} is not a UUID", maskedSetting(appId));
  if (!allDigits(senderNumber)) log_.warn("push: the sender number {} is not a number", maskedSetting(senderNumber));
  // An empty configured value means there is nothing to compare with, so this check and the next
  // are skipped.
  if (!configuredAppId_.empty() && appId != configuredAppId_)
    log_.warn("push: registered with an app id other than the configured {}", maskedSetting(configuredAppId_));
  if (!configuredSender_.empty() && senderNumber != configuredSender_)
    log_.warn("push: registered with a sender number other than the configured {}", maskedSetting(configuredSender_));
  // Must be set before the waiting notifications are passed on, or deliverWhenRegistered would
  // park them again.
  handler_ = std::move(handler);
  if (!handler_) return;
  std::vector<PushNotification> waiting;
  // Emptying waiting_ first means a later init does not deliver the same notifications again.
  waiting.swap(waiting_);
  for (PushNotification& n : waiting) deliverWhenRegistered(std::move(n));
}

void SandboxPushService::setVibrationEnabled(bool enabled) {
  vibration_ = enabled;
  tracePush("setVibrationEnabled", "", enabled ? "true" : "false");
}

void SandboxPushService::setInAppAlertsEnabled(bool enabled) {
  inAppAlerts_ = enabled;
  tracePush("setInAppAlertsEnabled", "", enabled ? "true" : "false");
}

void SandboxPushService::sendTag(const std::string& key, const std::string& value, TagName name) {
  // Only the trace hides a private key; the tag is stored under its real key, where tag() finds
  // it.
  tracePush("sendTag", name == TagName::Private ? "(private)" : std::string_view(key), value);
  tags_[key] = value;
}

std::string SandboxPushService::tag(std::string_view key) const {
  auto it = tags_.find(std::string(key));
  // An unset tag and one set to an empty text look the same to the caller.
  return it == tags_.end() ? std::string() : it->second;
}

bool SandboxPushService::open(const std::string& message, const std::string& jsonExtraData, bool inFront) {
  PushNotification n{"", message, std::nullopt, inFront};
  if (!jsonExtraData.empty()) {
    Json doc = Json::parse(jsonExtraData, nullptr, /*allow_exceptions=*/false);
    // Texts such as 5 or [1] parse as JSON but have no named values, so they are dropped like
    // malformed ones.
    if (doc.is_discarded() || !doc.is_object()) {
      const char* why = doc.is_discarded() ? "not JSON" : "not a JSON object";
      log_.warn("push: notification '{}' dropped, its extra data is {}: {}", message, why, jsonExtraData);
      tracePush("open", "", message, std::string("dropped: extra data is ") + why);
      return false;
    }
    PushExtraData extra;
    // Strings are taken without their quotes, other values as JSON text:
    // {"a":"x","b":true,"c":[1,2]} gives x, true and [1,2].
    for (auto& [key, value] : doc.items()) extra[key] = value.is_string() ? value.get<std::string>() : value.dump();
    n.extraData = std::move(extra);
  }
  // Numbered only after the data was accepted, so a dropped notification uses up no id: good,
  // dropped, good gives 1 and 2.
  n.id = "notification-" + std::to_string(++opened_);
  last_ = n;
  deliverWhenRegistered(std::move(n));
  return true;
}

bool SandboxPushService::deliverAgain() {
  if (!last_) {
    log_.warn("push: no notification has been opened to deliver again");
    return false;
  }
  // Passes a copy, so it can be repeated. Before registration it adds a second waiting entry with
  // the same id, and both are delivered later.
  deliverWhenRegistered(*last_);
  return true;
}

void SandboxPushService::deliverWhenRegistered(PushNotification n) {
  if (!handler_) {
    tracePush("open", n.id, n.message, "waiting for registration");
    waiting_.push_back(std::move(n));
    return;
  }
  // A notification that had to wait is traced twice as "open": once when parked and again here.
  queue_.post([this, n = std::move(n)] {
    std::string detail = n.inFront ? "in front" : "opened";
    if (n.inFront && inAppAlerts_) detail += ", shown as an alert";
    if (n.extraData) detail += ", extra data " + Json(*n.extraData).dump();
    tracePush("open", n.id, n.message, detail);
    // Counted before the handler runs, so the count includes this notification even if the handler
    // turns out to be gone.
    ++delivered_;
    if (!handler_(n)) log_.warn("push: the notification handler is gone");
  });
}

void SandboxPushService::tracePush(std::string_view call, std::string_view key, std::string_view value,
                                   std::string_view detail) {
  if (!trace_.enabled()) return;
  trace_.emit("push", Json{{"call", call}, {"key", key}, {"value", value}, {"detail", detail}});
}

}  // namespace velmora
