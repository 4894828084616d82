/*
 * Tests callbacks tied to an owner, event sources that hold many such callbacks, and a queue of
 * deliveries driven by the engine's clock. An owner is either a component or a Subscription token,
 * and once it is gone its callbacks are skipped. The queue does nothing by itself: a test posts,
 * lets the engine advance, then calls runDue, so each test decides in which frame a delivery gets
 * its chance.
 */
#include "ServiceFixture.h"
#include "support/AllocationCounter.h"

#include "platform/services/Callback.h"
#include "platform/services/Event.h"
#include "platform/services/ServiceQueue.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using CallbackTest = ServiceFixture;

TEST_F(CallbackTest, CallbackOfADestroyedComponentIsSkipped) {
  auto& owner = engine.createObject("owner").addComponent<Listener>();
  int calls = 0;
  Callback<void(int)> cb(owner, [&](int) { ++calls; });
  EXPECT_TRUE(cb(1));
  engine.destroy(owner.sceneObject());
  // A frame passes between destroy and the checks, so the test pins the state after that frame and
  // says nothing about calls made in between.
  engine.step();
  EXPECT_FALSE(cb.callable());
  EXPECT_FALSE(cb(2));
  EXPECT_EQ(calls, 1);
}

TEST_F(CallbackTest, CallbackOwnedByADroppedTokenIsSkipped) {
  Subscription token = Subscription::make();
  int calls = 0;
  Callback<void()> cb(token, [&] { ++calls; });
  cb();
  token.reset();
  cb();
  EXPECT_EQ(calls, 1);
}

TEST_F(CallbackTest, EventCallsListenersInSubscriptionOrderAndForgetsDeadOnes) {
  EventSource<int> event;
  std::vector<std::string> order;
  const auto tagged = [](const char* who, int v) {
    std::string s = who;
    s += std::to_string(v);
    return s;
  };
  Subscription a = event.subscribe([&](int v) { order.push_back(tagged("a", v)); });
  auto& owner = engine.createObject("b").addComponent<Listener>();
  // This listener is tied to the component, so no token is returned to keep; a and c live exactly
  // as long as their tokens.
  event.subscribe(owner, [&](int v) { order.push_back(tagged("b", v)); });
  Subscription c = event.subscribe([&](int v) { order.push_back(tagged("c", v)); });
  event.raise(1);
  a.reset();
  engine.destroy(owner);
  engine.step();
  event.raise(2);
  // The first raise gives a1, b1, c1. Then a loses its token and b its component, so the second
  // raise adds only c2 and one listener is left.
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "c1", "c2"}));
  EXPECT_EQ(event.listenerCount(), 1u);
}

TEST_F(CallbackTest, ListenerSubscribedWhileRaisingHearsOnlyLaterRaises) {
  EventSource<> event;
  std::vector<Subscription> tokens;
  int late = 0;
  // Enough subscriptions to make the listener list grow while it is being walked.
  tokens.push_back(event.subscribe([&] {
    for (int i = 0; i < 16; ++i) tokens.push_back(event.subscribe([&] { ++late; }));
  }));
  event.raise();
  EXPECT_EQ(late, 0);
  // Dropping the sixteen late tokens and then resetting the first one must bring the count to
  // zero, which shows that listeners added during a raise are released like the others.
  tokens.resize(1);
  tokens[0].reset();
  EXPECT_EQ(event.listenerCount(), 0u);
}

TEST_F(CallbackTest, ClearingListenersWhileRaisingLetsTheRunningOneFinishAndCallsNoMore) {
  EventSource<> event;
  std::vector<std::string> heard;
  auto& owner = engine.createObject("owner").addComponent<Listener>();
  event.subscribe(owner, [&] {
    heard.push_back("first, before the clear");
    event.clearListeners();
    // Its own captures are still there after the clear.
    heard.push_back("first, after the clear");
  });
  // Already subscribed when the raise starts, so its absence from heard shows that the clear stops
  // the walk.
  event.subscribe(owner, [&] { heard.push_back("second"); });
  event.raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"first, before the clear", "first, after the clear"}));
  EXPECT_EQ(event.listenerCount(), 0u);
  event.subscribe(owner, [&] { heard.push_back("after"); });
  event.raise();
  EXPECT_EQ(heard.back(), "after");
  EXPECT_EQ(event.listenerCount(), 1u);
}

TEST_F(CallbackTest, EventsMadeAfreshSubscribeWithoutTheHeapOnceListenersWereForgotten) {
  auto& owner = engine.createObject("owner").addComponent<Listener>();
  int calls = 0;
  // A handler small enough for its function object, as the ad controller's are.
  const auto handler = [&calls] { ++calls; };
  const auto use = [&](EventSource<>& event) {
    for (int i = 0; i < 4; ++i) event.subscribe(owner, handler);
    event.raise();
  };
  {
    // This first event is used and destroyed before counting starts, so any allocation that only a
    // first use needs is left out of the count.
    EventSource<> first;
    use(first);
  }
  testing::AllocationCounter allocations;
  for (int round = 0; round < 3; ++round) {
    EventSource<> fresh;
    use(fresh);
  }
  EXPECT_EQ(allocations.count(), 0u);
  // Four listeners each hear one raise, in the first event and in three fresh ones: 4 * (1 + 3) =
  // 16.
  EXPECT_EQ(calls, 16);
}

TEST_F(CallbackTest, DeliveriesWaitForALaterFrameAndTheirDelay) {
  ServiceQueue queue(engine.time());
  std::vector<std::string> ran;
  // Posted first but run second: the delay decides, not the order of posting.
  queue.post(0.1, [&] { ran.push_back("later"); });
  queue.post([&] { ran.push_back("next frame"); });
  queue.runDue();  // same frame as the posts
  EXPECT_TRUE(ran.empty());
  engine.step();
  queue.runDue();
  EXPECT_EQ(ran, std::vector<std::string>{"next frame"});
  engine.runFor(0.1);
  queue.runDue();
  EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "later"}));
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(CallbackTest, DeliveryPostedByADeliveryRunsNoEarlierThanTheNextFrame) {
  std::vector<int> ran;
  ServiceQueue queue(engine.time());
  queue.post([&] {
    ran.push_back(1);
    queue.post([&] { ran.push_back(2); });
  });
  engine.step();
  queue.runDue();
  // The second call in the same frame is the point here: the nested post is already in the queue
  // and must still wait for the next step.
  queue.runDue();
  EXPECT_EQ(ran, std::vector<int>{1});
  engine.step();
  queue.runDue();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(CallbackTest, DelaysRunOnTheGameClock) {
  ServiceQueue queue(engine.time());
  bool ran = false;
  queue.post(0.5, [&] { ran = true; });
  engine.time().setTimeScale(0);
  // Two real seconds are far more than the 0.5 delay, but at time scale 0 the game clock stands
  // still, so the delivery stays pending until the scale is restored.
  engine.runForReal(2.0);
  queue.runDue();
  EXPECT_FALSE(ran);
  engine.time().setTimeScale(1);
  engine.runFor(0.5);
  queue.runDue();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace velmora::test
