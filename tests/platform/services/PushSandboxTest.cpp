/*
 * Tests the simulated push service from registration to the handler, along with tags, switches and
 * what the trace may show. A test opens a notification on the sandbox, which checks its JSON
 * payload at once and delivers it to the registered handler in a later frame. Notifications opened
 * before registration are held until there is a handler. Identifiers and private tag names must
 * stay out of the trace, while the sandbox itself keeps the real tag names.
 */
#include "ServiceFixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Registers a handler that copies each notification into received, so tests can compare them after
// the frame has run.
class PushSandboxTest : public ServiceFixture {
 protected:
  void registerHandler() {
    services.push.init("0f8fad5b-d9cb-469f-a165-70867728950e", "123456789012",
                       [this](const PushNotification& n) { received.push_back(n); });
  }

  std::vector<PushNotification> received;
};

TEST_F(PushSandboxTest, OpenedNotificationWithCoinsReachesTheHandler) {
  registerHandler();
  ASSERT_TRUE(sandboxes.push().open("Free coins!", R"({"coins": "500"})", false));
  // An accepted notification is not handed over inside open; the handler first runs during the
  // next step.
  EXPECT_TRUE(received.empty());
  engine.step();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, "Free coins!");
  ASSERT_TRUE(received[0].extraData);
  EXPECT_EQ(received[0].extraData->at("coins"), "500");
  EXPECT_FALSE(received[0].inFront);
}

TEST_F(PushSandboxTest, ExtraDataValuesArriveAsTexts) {
  registerHandler();
  sandboxes.push().open("m", R"({"coins": 500, "train": "3", "vip": true, "nested": {"a": 1}})", true);
  sandboxes.push().open("plain", "", true);
  engine.step();
  ASSERT_EQ(received.size(), 2u);
  // Strings arrive without their quotes and other values as their JSON text: 500 becomes "500",
  // true becomes "true", and the nested object is written compactly, without the space it had in
  // the payload.
  const PushExtraData expected{{"coins", "500"}, {"train", "3"}, {"vip", "true"}, {"nested", R"({"a":1})"}};
  EXPECT_EQ(received[0].extraData, expected);
  EXPECT_TRUE(received[0].inFront);
  EXPECT_FALSE(received[1].extraData) << "a notification without data has no extra data at all";
}

TEST_F(PushSandboxTest, MalformedPayloadIsADiagnosticAndReachesNobody) {
  registerHandler();
  // The first two payloads do not parse as JSON. The last two do, but are an array and a number
  // instead of an object, hence the two different messages checked below.
  for (const char* payload : {R"({"coins": )", "coins=500", R"(["coins", 500])", "42"}) {
    SCOPED_TRACE(payload);
    EXPECT_FALSE(sandboxes.push().open("Free coins!", payload, false));
  }
  engine.runFor(1.0);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(logged("its extra data is not JSON"));
  EXPECT_TRUE(logged("its extra data is not a JSON object"));
  EXPECT_EQ(sandboxes.push().delivered(), 0);
}

TEST_F(PushSandboxTest, NotificationOpenedBeforeRegistrationWaitsForIt) {
  sandboxes.push().open("Launch", R"({"coins": "100"})", false);
  // A whole second passes without a handler and the notification is neither lost nor delivered.
  // Once the handler is registered, a single step is enough.
  engine.runFor(1.0);
  EXPECT_FALSE(sandboxes.push().registered());
  registerHandler();
  engine.step();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, "Launch");
}

TEST_F(PushSandboxTest, HandlerOfADestroyedComponentIsNotCalled) {
  auto& owner = engine.createObject("PushNotificator").addComponent<Listener>();
  int calls = 0;
  services.push.init("0f8fad5b-d9cb-469f-a165-70867728950e", "123456789012",
                     {owner, [&](const PushNotification&) { ++calls; }});
  engine.destroy(owner.sceneObject());
  engine.step();
  // Opened only after the owner is gone, so the registration still exists but its handler can no
  // longer be called; the loss is logged instead of passing silently.
  sandboxes.push().open("m", "", false);
  engine.step();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logged("handler is gone"));
}

TEST_F(PushSandboxTest, TagsAndSwitchesAreRecorded) {
  registerHandler();
  services.push.setVibrationEnabled(false);
  services.push.setInAppAlertsEnabled(false);
  services.push.sendTag("FB", "1");
  services.push.sendTag("tester", "0");
  services.push.sendTag("tester", "1");
  EXPECT_FALSE(sandboxes.push().vibrationEnabled());
  EXPECT_FALSE(sandboxes.push().inAppAlertsEnabled());
  EXPECT_EQ(sandboxes.push().tag("FB"), "1");
  EXPECT_EQ(sandboxes.push().tag("tester"), "1");
  // Three tags were sent under two names: the second value for "tester" replaces the first.
  EXPECT_EQ(sandboxes.push().tags().size(), 2u);
  EXPECT_EQ(traced("push", "call"), (std::vector<std::string>{"init", "setVibrationEnabled", "setInAppAlertsEnabled",
                                                              "sendTag", "sendTag", "sendTag"}));
  const Json init = trace("push").front();
  // Looks for the start of the application id only, so a trace that shows some later part of it
  // would still pass.
  EXPECT_EQ(init["detail"].get<std::string>().find("0f8fad5b-d9cb"), std::string::npos) << "ids are masked";
}

TEST_F(PushSandboxTest, EachNotificationHasItsOwnIdAndAReplayKeepsIt) {
  registerHandler();
  EXPECT_FALSE(sandboxes.push().deliverAgain()) << "nothing to replay yet";
  EXPECT_TRUE(logged("no notification has been opened"));
  sandboxes.push().open("first", R"({"coins": "5"})", false);
  sandboxes.push().open("second", "", true);
  // Replayed before the first two are delivered, so all three reach the handler in the same step,
  // in the order they were opened.
  ASSERT_TRUE(sandboxes.push().deliverAgain());
  engine.step();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].id, "notification-1");
  EXPECT_EQ(received[1].id, "notification-2");
  EXPECT_EQ(received[2].id, "notification-2") << "the replay is the last notification, id and all";
  EXPECT_EQ(received[2].message, "second");
  EXPECT_TRUE(received[2].inFront);
  EXPECT_EQ(traced("push", "key"),
            (std::vector<std::string>{"", "notification-1", "notification-2", "notification-2"}));
}

TEST_F(PushSandboxTest, APrivateTagNameReachesTheServiceButNotTheTrace) {
  registerHandler();
  services.push.sendTag("SECRET-CODE", "1", PushService::TagName::Private);
  EXPECT_EQ(sandboxes.push().tag("SECRET-CODE"), "1");
  // Searches each event in the trace, not just those of the push service, so the name must not
  // slip out through a log message either.
  for (const Json& e : engine.trace().events()) EXPECT_EQ(e.dump().find("SECRET-CODE"), std::string::npos) << e.dump();
  EXPECT_EQ(traced("push", "key").back(), "(private)");
}

TEST_F(PushSandboxTest, IdsUnlikeTheServicesOwnAreADiagnostic) {
  services.push.init("not-a-uuid", "12ab", [](const PushNotification&) {});
  EXPECT_TRUE(logged("is not a UUID"));
  EXPECT_TRUE(logged("is not a number"));
  // Malformed ids are reported, but registration still goes through.
  EXPECT_TRUE(sandboxes.push().registered());
}

}  // namespace
}  // namespace velmora::test
