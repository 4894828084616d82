/*
 * Checks what PushNotificator does with notifications, from registering with the push service to
 * paying coins and unlocking vehicles. PushGame starts an app on the sandbox push service with a
 * scene that holds the component and a toast recorder. Its open() hands a JSON payload to the
 * sandbox and steps the engine, after which the tests read the prefs, the toasts and the log.
 * Coins land in two separate balances, and unlocked vehicles are a text with one 0 or 1 for each
 * vehicle.
 */
#include "social/PushNotificator.h"

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"
#include "support/ToastRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using velmora::Json;

constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kSender = "123456789012";

using velmora::test::ToastRecorder;

// Holds the same id and sender that PushGame gives the component, so registering finds no
// difference between the two to log.
velmora::AppConfig pushConfig() {
  velmora::AppConfig c;
  c.settings.set("push.appId", kAppId);
  c.settings.set("push.senderNumber", kSender);
  return c;
}

// A game whose first scene holds the push component and the configuration's toasts.
struct PushGame {
  velmora::App app{pushConfig()};
  velmora::SandboxPushService& push = app.sandboxes().push();
  // Null until the Launch scene is built; the recorder itself belongs to the engine.
  ToastRecorder* toasts = nullptr;

  PushGame() {
    app.engine().trace().keepInMemory(true);
    auto& scenes = app.engine().scenes();
    scenes.registerScene("Launch", [this](velmora::Engine& e) {
      auto& p = e.createObject("PushNotificator").addComponent<PushNotificator>();
      p.appId = kAppId;
      p.senderNumber = kSender;
      p.testerCode = "HERDTESTER";
      toasts = &e.createObject("gameConfigs").addComponent<ToastRecorder>();
      // Routes the game's toasts to the recorder, whose list the tests compare.
      gameConfigs::mee = toasts;
    });
    // A second component with a different app id, for the test that the first one stays in charge
    // after a scene change.
    scenes.registerScene("HorseSelection", [](velmora::Engine& e) {
      auto& again = e.createObject("PushNotificator").addComponent<PushNotificator>();
      again.appId = "ffffffff-ffff-4fff-bfff-ffffffffffff";
    });
    scenes.loadScene("Launch");
    app.engine().runFrames(2);  // the scene loads at the end of a frame, and starts in the next
  }

  // The player opens a notification from outside the game (or it arrives in front).
  void open(const std::string& payload, bool inFront = false) {
    // A failed assertion here returns from open() only, so the calling test carries on with its
    // own checks.
    ASSERT_TRUE(push.open("Gift", payload, inFront)) << payload;
    app.engine().step();
  }
  velmora::PrefsStore& prefs() { return app.prefs(); }
  int coins() { return prefs().getInt("totalcoins"); }
  int secondTotal() { return prefs().getInt("CoinsAvalaibleInGame"); }
  // The fallback tells a key that was never written from a stored text.
  std::string trains() { return prefs().getString("UnlockedTrainString", "(none)"); }
  // Searches for a part of the text in the whole log since the game was built, as nothing here
  // clears the trace.
  bool logged(std::string_view fragment) {
    for (const Json& e : app.engine().trace().eventsOf("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
};

TEST(PushNotificator, RegistersWithTheGamesProjectAndShowsNothingOverTheGame) {
  PushGame g;
  EXPECT_TRUE(g.push.registered());
  EXPECT_FALSE(g.push.vibrationEnabled());
  EXPECT_FALSE(g.push.inAppAlertsEnabled());
  EXPECT_FALSE(g.logged("is not a UUID"));
  EXPECT_FALSE(g.logged("other than the configured"));
}

TEST(PushNotificator, AnOpenedNotificationPaysItsCoinsAndUnlocksItsVehicle) {
  PushGame g;
  // The balances start apart so each sum can be told from the other: 1200 + 500 = 1700 and 40 +
  // 500 = 540. Train 3 sets the character at index 3, turning "1000000000" into "1001000000".
  g.prefs().setInt("totalcoins", 1200);
  g.prefs().setInt("CoinsAvalaibleInGame", 40);
  g.open(R"({"coins": 500, "train": 3})");
  EXPECT_EQ(g.secondTotal(), 540);
  EXPECT_EQ(g.coins(), 1700) << "coins the toast calls added are in the balance the player sees";
  EXPECT_EQ(g.toasts->toasts, std::vector<std::string>{"500 Coins added successfully.."});
  EXPECT_EQ(g.trains(), "1001000000") << "the fourth vehicle of the start text";
}

TEST(PushNotificator, ANotificationInFrontPaysNothing) {
  PushGame g;
  g.open(R"({"coins": 500, "train": 3})", /*inFront=*/true);
  EXPECT_EQ(g.coins(), 0);
  EXPECT_EQ(g.secondTotal(), 0);
  // Asks for the key and not its value, so even writing the unchanged start text would fail.
  EXPECT_FALSE(g.prefs().hasKey("UnlockedTrainString"));
  EXPECT_TRUE(g.toasts->toasts.empty());
  EXPECT_TRUE(g.logged("push: notification 'Gift'"));
  EXPECT_TRUE(g.logged("in front true"));
}

TEST(PushNotificator, TheSameNotificationTwicePaysOnce) {
  PushGame g;
  g.open(R"({"coins": 500})");
  // Delivers the same notification once more, unlike a second open(), which makes a new one even
  // with an equal payload.
  ASSERT_TRUE(g.push.deliverAgain());
  g.app.engine().step();
  EXPECT_EQ(g.coins(), 500);
  EXPECT_EQ(g.secondTotal(), 500);
  EXPECT_EQ(g.toasts->toasts.size(), 1u);
  EXPECT_TRUE(g.logged("was opened before"));

  // Another notification with the same gift is another gift.
  g.open(R"({"coins": 500})");
  EXPECT_EQ(g.coins(), 1000);
}

TEST(PushNotificator, CoinsAreAWholeNumberFromOneToAMillion) {
  struct Case {
    const char* coins;
    int paid;  // 0: ignored
  };
  // The values are pasted into the payload as raw JSON, so "\"500\"" arrives as a string and 500.0
  // as a fraction. A string of plain digits is paid, but a space, an exponent or a decimal point
  // is refused even where the amount would be whole. The last row is too large for a 64-bit
  // integer.
  const Case cases[] = {
      {"1", 1},
      {"0", 0},
      {"1000000", 1000000},
      {"1000001", 0},
      {"-500", 0},
      {"\"500\"", 500},
      {"\"5e2\"", 0},
      {"500.0", 0},
      {"\"abc\"", 0},
      {"\"\"", 0},
      {"\" 500\"", 0},
      {"true", 0},
      {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    // A new game for each row, so the balances start at 0 and equal what this row paid.
    PushGame g;
    g.open(std::string(R"({"coins": )") + c.coins + "}");
    EXPECT_EQ(g.coins(), c.paid);
    EXPECT_EQ(g.secondTotal(), c.paid);
    EXPECT_EQ(g.toasts->toasts.size(), c.paid ? 1u : 0u);
    // Either the coins are paid or the message is logged: a paid of 500 expects no message, a paid
    // of 0 expects one.
    EXPECT_EQ(g.logged("are not a whole number from 1 to 1000000; ignored"), !c.paid);
  }
}

TEST(PushNotificator, TheVehicleIsAnIndexIntoTheStoredText) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    const char* train;
    const char* after;  // what the store holds afterwards
    bool ignored;
  };
  // The start text has ten characters, so 9 is its last index and 10 is refused. The limit follows
  // the stored text and not a fixed ten: with "10" stored, index 1 gives "11" and index 2 is
  // ignored. Index 0 is already unlocked, yet it still writes the start text to the store, while
  // an ignored index leaves the store as it was.
  const Case cases[] = {
      {"first of the start text", nullptr, "0", "1000000000", false},
      {"last of the start text", nullptr, "9", "1000000001", false},
      {"past the start text", nullptr, "10", "(none)", true},
      {"negative", nullptr, "-1", "(none)", true},
      {"not a number", nullptr, "\"third\"", "(none)", true},
      {"a fraction", nullptr, "3.5", "(none)", true},
      {"within a stored text", "1100000000", "5", "1100010000", false},
      {"last of a short stored text", "10", "1", "11", false},
      {"past a short stored text", "10", "2", "10", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushGame g;
    // Has to be stored before the notification opens, since the payout changes the text it finds.
    if (c.stored) g.prefs().setString("UnlockedTrainString", c.stored);
    g.open(std::string(R"({"train": )") + c.train + "}");
    EXPECT_EQ(g.trains(), c.after);
    EXPECT_EQ(g.logged("vehicles; ignored"), c.ignored);
  }
}

// Both payloads name the coins before the train. A bad train does not take back coins already
// paid, and bad coins keep a valid train from being unlocked.
TEST(PushNotificator, ABadValueStopsThePayoutWhereItIsAndKeepsWhatCameBefore) {
  {
    PushGame g;
    g.open(R"({"coins": 500, "train": "x"})");
    EXPECT_EQ(g.coins(), 500) << "the coins came before the bad vehicle";
    EXPECT_FALSE(g.prefs().hasKey("UnlockedTrainString"));
  }
  {
    PushGame g;
    g.open(R"({"coins": -500, "train": 3})");
    EXPECT_EQ(g.coins(), 0);
    EXPECT_FALSE(g.prefs().hasKey("UnlockedTrainString")) << "the payout stopped at the bad coins";
  }
}

TEST(PushNotificator, CoinsNearTheTopOfTheBalanceStopThere) {
  PushGame g;
  // Only 10 coins still fit, so a plain int addition of 1000000 would overflow; the balance must
  // stop at INT_MAX and the other 999990 are dropped.
  g.prefs().setInt("totalcoins", INT_MAX - 10);
  g.open(R"({"coins": 1000000})");
  EXPECT_EQ(g.coins(), INT_MAX);
}

TEST(PushNotificator, ANotificationThatLaunchedTheGameIsPaidOnceRegistered) {
  // Built by hand because PushGame loads its scene at once, while here the notification has to be
  // opened before any component exists.
  velmora::App app{pushConfig()};
  app.sandboxes().push().open("Welcome back", R"({"coins": 250})", false);
  app.engine().scenes().registerScene("Launch", [](velmora::Engine& e) {
    auto& p = e.createObject("PushNotificator").addComponent<PushNotificator>();
    p.appId = kAppId;
    p.senderNumber = kSender;
  });
  app.engine().runFor(1);
  // After a second without a component nothing is paid; the notification is waiting in the
  // service.
  EXPECT_EQ(app.prefs().getInt("totalcoins"), 0);
  app.engine().scenes().loadScene("Launch");
  // One frame more than PushGame needs to load and start its scene, which leaves the waiting
  // notification time to be paid.
  app.engine().runFrames(3);
  EXPECT_EQ(app.prefs().getInt("totalcoins"), 250);
}

TEST(PushNotificator, TheFirstOneStaysForTheWholeGame) {
  PushGame g;
  PushNotificator* first = PushNotificator::instance.get();
  g.app.engine().scenes().loadScene("HorseSelection");
  g.app.engine().runFrames(2);
  EXPECT_EQ(PushNotificator::instance.get(), first);
  int registrations = 0;
  // Each comparison adds 0 or 1, so a registration by the second scene's component would make the
  // count 2.
  for (const Json& e : g.app.engine().trace().eventsOf("push")) registrations += e["call"] == "init";
  EXPECT_EQ(registrations, 1);
  g.open(R"({"coins": 70})");
  EXPECT_EQ(g.coins(), 70) << "a notification after a scene change still finds its handler";
}

TEST(PushNotificator, TheTesterTagCarriesTheCodeToTheServiceOnly) {
  PushGame g;
  PushNotificator& push = *PushNotificator::instance;
  // Reaches the component through the event it listens to; the call with false below goes to the
  // method directly.
  GameConfigs2015::TesterEventIm.raise(true);  // the tester's promo code was accepted
  EXPECT_EQ(g.push.tag("HERDTESTER"), "1");
  push.imtester(false);
  EXPECT_EQ(g.push.tag("HERDTESTER"), "0");
  EXPECT_TRUE(g.logged("I'm tester.."));
  EXPECT_TRUE(g.logged("I'm Not tester.."));
  // The code is the tag's name at the service, so each event is searched as a whole for it, names
  // and values alike.
  for (const Json& e : g.app.engine().trace().events())
    EXPECT_EQ(e.dump().find("HERDTESTER"), std::string::npos) << e.dump();

  push.testerCode.clear();
  push.imtester(true);
  EXPECT_TRUE(g.logged("no tester code is set"));
  // Still only the tag from before: without a code, no tag with an empty name is sent.
  EXPECT_EQ(g.push.tags().size(), 1u);
}

TEST(PushNotificator, TheWeeklyReminderTakesItsIdFromTheStore) {
  PushGame g;
  // With no id in the store the static ends up as 0.
  PushNotificator::ShowwklylNotification(g.app, 604800);
  EXPECT_EQ(PushNotificator::wklyNotificationID, 0);
  g.prefs().setInt("wklyNotificationID", 17);
  PushNotificator::ShowLocalNotification(g.app, 60);
  EXPECT_EQ(PushNotificator::wklyNotificationID, 17);
  int picked = 0;
  for (const Json& e : g.app.engine().trace().eventsOf("log"))
    picked += e["text"].get<std::string>().starts_with("push: weekly reminder");
  EXPECT_EQ(picked, 6) << "one, then five for the local notification";
  // These are the calls made while starting up, init among them; scheduling a reminder would add
  // to them.
  EXPECT_EQ(g.app.engine().trace().eventsOf("push").size(), 3u) << "picked, nothing scheduled";
}

}  // namespace
