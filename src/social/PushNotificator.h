#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/services/PushService.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace velmora {
class App;
}  // namespace velmora

// Push notifications: registers the device with the push service when it starts, marks
// the device with tags (a social login, the tester code), and pays out what a notification
// the player opens carries: coins, and the unlock of one vehicle. It keeps its object for
// the whole game, so a notification opened at any time finds its handler; a second one
// removes itself.
class PushNotificator : public velmora::GameComponent {
 public:
  // ---- scene values: the game's own push project (deployment settings) ----
  std::string appId;         // a 36-character UUID
  std::string senderNumber;  // 12 digits
  // The tester code: the name of the tag that marks a tester's device. A secret; it is
  // never written to the log or the trace. Empty: no tester tag is set.
  std::string testerCode;

  // ---- what a notification may carry ----
  static constexpr std::string_view kCoins = "coins";
  static constexpr std::string_view kTrain = "train";
  // A notification pays at most this many coins: twice the largest coin pack the game
  // sells. More is a malformed payload, not a gift.
  static constexpr long long kMostCoins = 1'000'000;
  // One "0"/"1" per vehicle; the first is always unlocked.
  static constexpr std::string_view kTrainsAtStart = "1000000000";
  static constexpr std::string_view kCoinsAdded = " Coins added successfully..";

  // ---- shared state ----
  static velmora::Ref<PushNotificator> instance;
  static int wklyNotificationID;
  static std::string PushTag;
  static constexpr std::string_view kWeeklyIdKey = "wklyNotificationID";
  // The reminders a local notification would show; nothing schedules them yet.
  static const std::array<std::string_view, 5> reminderTexts;
  static constexpr std::string_view furtherReminder = "Your herd misses you! Come back and ride.";

  // Sends a tag to the push service. A private tag's name reaches the service only.
  static void setPushTag(velmora::App& app, const std::string& keyyy, const std::string& valuee,
                         velmora::PushService::TagName name = velmora::PushService::TagName::Plain);

  // What the player gets from a notification: only one opened from outside the game pays
  // (`isActive` false); one that arrives while the game is in front is only noted. A value
  // that is not a whole number in its range stops the payout there, with a diagnostic
  // line; what was paid before it stays.
  static void HandleNotification(velmora::App& app, const std::string& message,
                                 const std::optional<velmora::PushExtraData>& additionalData, bool isActive);

  // The tester signal: sets the tester tag to "1" or "0".
  void imtester(bool iam);

  // Local reminders: picked, not scheduled.
  static void ShowLocalNotification(velmora::App& app, int seconds);
  static void ShowwklylNotification(velmora::App& app, int seconds);
  static void ClearLocalNotifications() {}

  void awake() override;
  void start() override;

  // Notifications already paid out in this run of the game, by the service's id.
  bool paidOut(std::string_view notificationId) const { return paidOut_.contains(std::string(notificationId)); }

 private:
  void onNotification(const velmora::PushNotification& notification);

  bool duplicate_ = false;
  std::set<std::string> paidOut_;
};
