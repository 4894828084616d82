/*
 * Sends hits through a tracker and a web client to an HTTP server on loopback, then compares the
 * form bodies that arrive with what was asked for. The fixture's engine steps in one-second
 * frames, so a test can predict a hit's queue time exactly. Hits made offline wait in the tracker
 * until the web client is online again and a frame runs. Dropped hits are checked through the
 * in-memory trace, which holds the log lines and the posted hits.
 */
#include "platform/engine/Engine.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/WebClient.h"
#include "platform/services/MeasurementProtocolTracker.h"
#include "platform/services/ServiceSandboxes.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::ServerReply;

// Splits at '&' first and decodes the values afterwards, so an escaped separator inside a value
// does not split it. For "a=1&b=" the pairs end at 3 and at 6, the body's size; start then becomes
// 7 and the loop ends. A trailing '&' adds a pair with an empty name, and a repeated name keeps
// its last value.
std::map<std::string, std::string> formFields(const std::string& body) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    // Without a '=' eq is npos, and npos + 1 wraps to 0, so the whole text becomes both name and
    // value.
    out[pair.substr(0, eq)] = percentDecode(pair.substr(eq + 1));
    start = end + 1;
  }
  return out;
}

WebSettings toTheNetwork() {
  WebSettings s;
  s.sandboxOnly = false;
  s.connectTimeout = 5;
  s.totalTimeout = 15;
  return s;
}

EngineConfig secondFrames() {
  EngineConfig c;
  c.frameTime = 1;  // whole seconds, so waits in the queue are exact
  return c;
}

// The tracker posting to a collection endpoint on loopback.
struct TrackerTest : ::testing::Test {
  // Declared first because endpoints() asks for its URL while the tracker is being built.
  // Destruction runs in reverse, so the tracker goes before the web client and the engine it was
  // given.
  LoopbackServer server{[](const ReceivedRequest&) { return ServerReply{200, "GIF89a", {}}; }};
  Engine engine{secondFrames()};
  WebClient web{engine, toTheNetwork()};
  MeasurementProtocolTracker tracker{engine, web, endpoints()};

  TrackerTest() {
    engine.trace().keepInMemory(true);
    tracker.initialize({"UA-1234-5", "0000ABCDdeadbeef", "Velmora", "1.2", false});
  }

  AnalyticsEndpoints endpoints() const {
    AnalyticsEndpoints e;
    e.plain = server.url("/collect");
    e.secure = "https://collect.test/collect";
    e.queueLimit = 3;
    return e;
  }

  // Frames until the server has `count` hits; the deadline only stops a broken build.
  std::vector<ReceivedRequest> received(size_t count) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each pass leaves the sockets some real time and then moves the engine's clock on by one
    // second. At the deadline the list is returned as it is, perhaps too short, which is why
    // callers assert its size before indexing.
    while (server.received().size() < count && std::chrono::steady_clock::now() < giveUp) {
      web.waitForNetwork(std::chrono::milliseconds(5));
      engine.step();
    }
    // A frame more, so a hit too many would have arrived as well.
    engine.step();
    return server.received();
  }

  bool logged(std::string_view fragment) {
    // Searches the trace of the whole test, so a match does not say when the line was written.
    for (const Json& e : engine.trace().eventsOf("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TrackerTest, AHitIsOneFormPostWithEveryValueEncoded) {
  AnalyticsHit hit(AnalyticsHitType::AppView);
  hit.addScreenResolution(1920, 1080)
      .addViewportSize(1280, 720)
      .addUserLanguage("Français")
      .addContentDescription("mylevel-Horse & Rider=1 100%");
  tracker.send(hit);
  const auto hits = received(1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].method, "POST");
  EXPECT_EQ(hits[0].target, "/collect");
  EXPECT_EQ(hits[0].headers.at("content-type"), "application/x-www-form-urlencoded");
  const std::string& body = hits[0].body;
  // Nothing but unreserved characters and escapes between the separators.
  EXPECT_NE(body.find("cd=mylevel-Horse%20%26%20Rider%3D1%20100%25&"), std::string::npos) << body;
  EXPECT_NE(body.find("ul=Fran%C3%A7ais&"), std::string::npos) << body;
  // rfind from position 0 can match only at the very start, so this checks the prefix and the
  // order of the leading fields.
  EXPECT_EQ(body.rfind("v=1&tid=UA-1234-5&cid=0000ABCDdeadbeef&t=appview&an=Velmora&av=1.2&sr=1920x1080", 0), 0u)
      << body;
  const auto fields = formFields(body);
  EXPECT_EQ(fields.at("cd"), "mylevel-Horse & Rider=1 100%");
  EXPECT_EQ(fields.at("vp"), "1280x720");
  EXPECT_EQ(fields.at("z").size(), 12u);
  EXPECT_FALSE(fields.contains("qt")) << "a hit sent at once did not wait";
  // Ties payloadSize() to the bytes that were sent; the size-limit test below builds its labels
  // from it.
  EXPECT_EQ(body.size(), tracker.payloadSize(hit));

  const auto traced = engine.trace().eventsOf("analytics");
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0]["hit"], "appview");
  EXPECT_EQ(traced[0]["params"]["cd"], "mylevel-Horse & Rider=1 100%");
  EXPECT_EQ(traced[0]["params"]["tid"], "UA-1234-5");
}

TEST_F(TrackerTest, EventHitsLeaveOutAMissingLabelAndANegativeValueAndBustTheCache) {
  tracker.sendEventHit("gamexml", "s3error");
  tracker.sendEventHit("SystemInfo_since_v001", "systemMemorySize", "2944", 3000);
  tracker.sendEventHit("NewAd", "MenuAdClick", "", 0);
  const auto hits = received(3);
  ASSERT_EQ(hits.size(), 3u);
  const auto plain = formFields(hits[0].body);
  EXPECT_EQ(plain.at("t"), "event");
  EXPECT_EQ(plain.at("ec"), "gamexml");
  EXPECT_EQ(plain.at("ea"), "s3error");
  EXPECT_FALSE(plain.contains("el"));
  EXPECT_FALSE(plain.contains("ev"));
  const auto full = formFields(hits[1].body);
  EXPECT_EQ(full.at("el"), "2944");
  EXPECT_EQ(full.at("ev"), "3000");
  const auto zero = formFields(hits[2].body);
  EXPECT_EQ(zero.at("el"), "") << "an empty label is still a label";
  EXPECT_EQ(zero.at("ev"), "0") << "0 is a value; only a negative one means none";
  EXPECT_NE(plain.at("z"), full.at("z"));
  EXPECT_NE(full.at("z"), zero.at("z"));
}

TEST_F(TrackerTest, AHitOverTheEndpointsEightKilobytesIsDroppedWithALine) {
  auto withLabel = [](size_t n) {
    AnalyticsHit hit(AnalyticsHitType::Event);
    hit.addEventCategory("c").addEventAction("long").addEventLabel(std::string(n, 'x'));
    return hit;
  };
  // The empty label is still a field, so base covers everything but the label's own characters.
  // Each 'x' goes unescaped as one byte: if base were 100, a label of 8092 would fill the 8192
  // bytes exactly.
  const size_t base = tracker.payloadSize(withLabel(0));
  const size_t fitting = MeasurementProtocolTracker::kMaxPayloadBytes - base;
  ASSERT_EQ(tracker.payloadSize(withLabel(fitting)), MeasurementProtocolTracker::kMaxPayloadBytes);
  tracker.send(withLabel(fitting + 1));
  tracker.send(withLabel(fitting));
  const auto hits = received(1);
  ASSERT_EQ(hits.size(), 1u) << "only the hit of exactly 8192 bytes goes";
  EXPECT_EQ(hits[0].body.size(), MeasurementProtocolTracker::kMaxPayloadBytes);
  EXPECT_TRUE(logged("of 8193 bytes is over the endpoint's 8192-byte limit; dropped"));
  EXPECT_EQ(engine.trace().count("analytics"), 1u);
}

TEST_F(TrackerTest, NothingLeavesWhileDisabledOrBeforeSetUp) {
  tracker.setDisabled(true);
  tracker.sendScreenHit("mylevel-Game");
  // Enabling the tracker again does not bring back the hit made while it was disabled.
  tracker.setDisabled(false);
  MeasurementProtocolTracker fresh(engine, web, endpoints());
  fresh.sendScreenHit("mylevel-Game");
  EXPECT_TRUE(logged("came before the tracker was set up; dropped"));
  // Gives received() a hit to wait for; its screen name shows that neither earlier hit came in its
  // place.
  tracker.sendScreenHit("mylevel-Menu");
  const auto hits = received(1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(formFields(hits[0].body).at("cd"), "mylevel-Menu");
}

TEST_F(TrackerTest, TheTlsFlagChoosesTheSecureEndpoint) {
  // The https address is answered from the web client's own table; the loopback server stands
  // behind the plain endpoint only.
  web.serve("https://collect.test/collect", "GIF89a");
  tracker.initialize({"UA-1234-5", "0000ABCDdeadbeef", "Velmora", "1.2", true});
  tracker.sendScreenHit("mylevel-Game");
  engine.step();
  engine.step();
  std::vector<std::string> urls;
  for (const Json& e : engine.trace().eventsOf("web"))
    if (e["phase"] == "done") urls.push_back(e["url"].get<std::string>());
  EXPECT_EQ(urls, std::vector<std::string>{"https://collect.test/collect"});
  EXPECT_TRUE(server.received().empty());
}

TEST_F(TrackerTest, OfflineHitsWaitAndGoWithTheirQueueTimeWhenTheNetworkReturns) {
  web.setOffline(true);
  tracker.sendScreenHit("first");
  engine.runFor(10);
  tracker.sendScreenHit("second");
  engine.runFor(5);
  EXPECT_EQ(tracker.queued(), 2u);
  EXPECT_EQ(engine.trace().count("analytics"), 0u);
  web.setOffline(false);
  // The clock is at 15 s and the hits were made at 0 and 10 s. The first step in received() ends
  // at 16 s, so they waited 16 and 6 seconds, sent in milliseconds.
  const auto hits = received(2);
  ASSERT_EQ(hits.size(), 2u);
  const auto first = formFields(hits[0].body);
  const auto second = formFields(hits[1].body);
  EXPECT_EQ(first.at("cd"), "first");
  EXPECT_EQ(first.at("qt"), "16000");  // queued at 0, sent in the first frame back online, at 16 s
  EXPECT_EQ(second.at("cd"), "second");
  EXPECT_EQ(second.at("qt"), "6000");
  EXPECT_EQ(tracker.queued(), 0u);
}

TEST_F(TrackerTest, AHitThatWaitedLongerThanFourHoursIsDroppedAndOneOfFourHoursGoes) {
  web.setOffline(true);
  tracker.sendScreenHit("too old");
  // Puts the hits one second apart, one on each side of the limit. The long run ends at 14400 s
  // and the next frame at 14401 s: the first hit has then waited 14401 s and is dropped, the
  // second exactly 14400 s and goes.
  engine.runFor(1);
  tracker.sendScreenHit("just in time");
  // Online again in the frame that ends 4 h 1 s after the first hit was made.
  engine.runFor(4 * 3600 - 1);
  web.setOffline(false);
  const auto hits = received(1);
  ASSERT_EQ(hits.size(), 1u);
  const auto fields = formFields(hits[0].body);
  EXPECT_EQ(fields.at("cd"), "just in time");
  EXPECT_EQ(fields.at("qt"), "14400000");
  EXPECT_TRUE(logged("waited 14401 s for the network, longer than the endpoint takes; dropped"));
}

TEST_F(TrackerTest, TheQueueKeepsTheNewestHitsUpToItsLimit) {
  web.setOffline(true);
  // With a limit of 3, "d" pushes out "a" and "e" pushes out "b"; the rest go in the order they
  // were made.
  for (const char* screen : {"a", "b", "c", "d", "e"}) tracker.sendScreenHit(screen);
  EXPECT_EQ(tracker.queued(), 3u);
  EXPECT_TRUE(logged("3 hits wait for the network already; the oldest is dropped"));
  web.setOffline(false);
  const auto hits = received(3);
  ASSERT_EQ(hits.size(), 3u);
  std::vector<std::string> screens;
  for (const auto& h : hits) screens.push_back(formFields(h.body).at("cd"));
  EXPECT_EQ(screens, (std::vector<std::string>{"c", "d", "e"}));
}

TEST_F(TrackerTest, OptingOutDropsTheHitsThatWait) {
  web.setOffline(true);
  tracker.sendScreenHit("made before the opt-out");
  tracker.setDisabled(true);
  web.setOffline(false);
  engine.runFor(3);
  EXPECT_EQ(tracker.queued(), 0u);
  EXPECT_TRUE(server.received().empty());
}

TEST(TrackerSandbox, TheSandboxesAnswerTheEndpointsWhileTheWebAnswersFromItsTableOnly) {
  Engine engine;
  engine.trace().keepInMemory(true);
  WebClient web(engine);  // answers from its table only
  ServiceSettings settings;
  settings.analytics.plain = "http://collect.test/collect";
  settings.analytics.secure = "https://collect.test/collect";
  ServiceSandboxes sandboxes(engine, settings, &web);
  sandboxes.analytics().initialize({"UA-1-1", "id", "Velmora", "1", false});
  sandboxes.services().analytics.sendEventHit("pagesn", "INGame");
  engine.step();
  engine.step();
  const auto done = engine.trace().eventsOf("web");
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1]["status"], 200);
  EXPECT_EQ(done[1]["source"], "sandbox");
  EXPECT_EQ(sandboxes.analytics().posted(), 1u);
  // Shuts the engine down while the web client and the sandboxes still exist; as later locals they
  // are destroyed before it.
  engine.shutdown();
}

}  // namespace
}  // namespace velmora
