#include "social/PushNotificator.h"

#include "core/CoinBalance.h"
#include "core/GlobalVariables.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"

#include <charconv>

velmora::Ref<PushNotificator> PushNotificator::instance;
int PushNotificator::wklyNotificationID = 0;
std::string PushNotificator::PushTag;

const std::array<std::string_view, 5> PushNotificator::reminderTexts = {
    "Your horse is saddled and waiting. Ride on!",
    "The track never ends, but your best distance can still grow.",
    "Coins are piling up on the causeway. Come and collect them!",
    "A new horse could be yours today. Take a ride!",
    "The herd is restless. One more run?",
};

namespace {

// Reminders draw from a source of their own, so picking one does not move the draws the
// run makes from the game's.
constexpr std::uint64_t kReminderSalt = 0x72656d696e646572ull;
constexpr int kLocalReminders = 5;
// How many reminders this run of the game has picked; each pick draws afresh.
std::uint64_t remindersPicked = 0;

// A whole decimal number, written as nothing else: "500", "-3"; not "5e2", " 5" or "5.0".
// Nothing for anything else, or for one beyond 64 bits.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end) return std::nullopt;
  return value;
}

}  // namespace

VELMORA_STATIC_RESET(PushNotificator) {
  PushNotificator::instance = nullptr;
  PushNotificator::wklyNotificationID = 0;
  PushNotificator::PushTag.clear();
  remindersPicked = 0;
}

// ---- tags ---------------------------------------------------------------------------------

void PushNotificator::setPushTag(velmora::App& app, const std::string& keyyy, const std::string& valuee,
                                 velmora::PushService::TagName name) {
  app.services().push.sendTag(keyyy, valuee, name);
}

void PushNotificator::imtester(bool iam) {
  engine().log().info("{}", iam ? "I'm tester.." : "I'm Not tester..");
  if (testerCode.empty()) {
    engine().log().warn("push: no tester code is set; the tester tag is not sent");
    return;
  }
  setPushTag(app(), testerCode, iam ? "1" : "0", velmora::PushService::TagName::Private);
}

// ---- registration -------------------------------------------------------------------------

void PushNotificator::awake() {
  if (instance && instance.get() != this) {
    // The first one keeps the registration and its handler.
    duplicate_ = true;
    engine().destroy(sceneObject());
    return;
  }
  instance = this;
  engine().dontDestroyOnLoad(sceneObject());
}

void PushNotificator::start() {
  if (duplicate_) return;
  velmora::PushService& push = app().services().push;
  push.init(appId, senderNumber, {this, [this](const velmora::PushNotification& n) { onNotification(n); }});
  // A notification that comes while the game is in front shows nothing over the game.
  push.setVibrationEnabled(false);
  push.setInAppAlertsEnabled(false);
  GameConfigs2015::TesterEventIm.subscribe(this, [this](bool iam) { imtester(iam); });
}

void PushNotificator::onNotification(const velmora::PushNotification& n) {
  // The phone replays the notification that launched the game when it brings the game
  // back; its gift was had the first time.
  if (!n.inFront) {
    if (paidOut_.contains(n.id)) {
      engine().log().info("push: notification {} was opened before; nothing more to give", n.id);
      return;
    }
    paidOut_.insert(n.id);
  }
  HandleNotification(app(), n.message, n.extraData, n.inFront);
}

// ---- opened notifications -----------------------------------------------------------------

void PushNotificator::HandleNotification(velmora::App& app, const std::string& message,
                                         const std::optional<velmora::PushExtraData>& additionalData, bool isActive) {
  velmora::Log& log = app.engine().log();
  log.info("push: notification '{}'", message);
  if (!additionalData || isActive) {
    log.info("push: extra data {}, in front {}", additionalData ? velmora::Json(*additionalData).dump() : "none",
             isActive);
    return;
  }
  velmora::PrefsStore& prefs = app.prefs();
  const velmora::PushExtraData& data = *additionalData;

  if (auto it = data.find(std::string(kCoins)); it != data.end()) {
    const std::optional<long long> coins = wholeNumber(it->second);
    if (!coins || *coins < 1 || *coins > kMostCoins) {
      log.warn("push: the notification's coins '{}' are not a whole number from 1 to {}; ignored", it->second,
               kMostCoins);
      return;
    }
    Balance::add(prefs, GlobalVariables::sTotalCoinsAvaliable, *coins);
    // The toast tells the player the coins are theirs: they go where the player sees them.
    CoinBalance::add(prefs, *coins);
    if (gameConfigs::mee) gameConfigs::mee->jarToast(std::to_string(*coins) + std::string(kCoinsAdded));
  }

  if (auto it = data.find(std::string(kTrain)); it != data.end()) {
    std::string trains = prefs.getString(GlobalVariables::sTrainsUnlockedString, kTrainsAtStart);
    const std::optional<long long> index = wholeNumber(it->second);
    if (!index || *index < 0 || *index >= static_cast<long long>(trains.size())) {
      log.warn("push: the notification's train '{}' is not one of the {} vehicles; ignored", it->second, trains.size());
      return;
    }
    trains[static_cast<size_t>(*index)] = '1';
    prefs.setString(GlobalVariables::sTrainsUnlockedString, trains);
    log.info("push: vehicles unlocked {}", trains);
  }
}

// ---- local reminders ----------------------------------------------------------------------

void PushNotificator::ShowwklylNotification(velmora::App& app, int seconds) {
  velmora::Random draw(app.engine().config().seed ^ kReminderSalt ^ remindersPicked++);
  const int index = draw.range(0, static_cast<int>(reminderTexts.size()));
  app.engine().log().info("push: weekly reminder {} in {} s: {}", index, seconds,
                          reminderTexts[static_cast<size_t>(index)]);
  const velmora::PrefsStore& prefs = app.prefs();
  if (prefs.hasKey(kWeeklyIdKey)) wklyNotificationID = prefs.getInt(kWeeklyIdKey);
}

void PushNotificator::ShowLocalNotification(velmora::App& app, int seconds) {
  for (int i = 0; i < kLocalReminders; ++i) ShowwklylNotification(app, seconds);
}
