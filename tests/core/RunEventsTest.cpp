/*
 * Tests the hub through which a run announces its events to listeners. A hub is tied to one engine
 * for as long as the hub lives and can be looked up from that engine. Listeners join by reference,
 * override the events they care about, and are called synchronously in the order they joined. The
 * hub stamps the time on an event itself, and raising one must not touch the heap.
 */
#include "core/RunEvents.h"

#include "support/AllocationCounter.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down what it hears, prefixed with its own name.
class Notes : public RunListener {
 public:
  Notes(std::string name, std::vector<std::string>& into) : name_(std::move(name)), into_(into) {}
  void runBegan(const RunBegan& e) override { into_.push_back(name_ + " began " + std::to_string(e.horse)); }
  void coinCollected(const CoinCollected& e) override { into_.push_back(name_ + " coin " + std::to_string(e.coins)); }
  void runEnded(const RunEnded& e) override { into_.push_back(name_ + " ended " + std::string(runEndName(e.how))); }

 private:
  std::string name_;
  // Shared by several listeners, so one list shows the order between them; it has to outlive them
  // all.
  std::vector<std::string>& into_;
};

// Counts, and nothing else: what a listener costs a raise when it does no work.
struct Tally : RunListener {
  int coins = 0;
  // Negative, so a time that was never delivered cannot pass for one at the start of the clock.
  double lastAt = -1;
  void coinCollected(const CoinCollected& e) override {
    ++coins;
    lastAt = e.at;
  }
};

TEST(RunEvents, AnEngineHasAHubOnlyWhileSomeoneKeepsOne) {
  velmora::Engine engine;
  velmora::Engine other;
  EXPECT_EQ(RunEvents::of(engine), nullptr);
  velmora::Ref<RunEvents> held;
  {
    RunEvents events(engine);
    EXPECT_EQ(RunEvents::of(engine), &events);
    EXPECT_EQ(RunEvents::of(other), nullptr);
    // The reference does not keep the hub alive: it is set inside the block and tested again after
    // the block has ended.
    held = &events;
    ASSERT_TRUE(held);
  }
  // A component that found the hub reads null once the hub has gone, and raises nothing.
  EXPECT_FALSE(held);
  EXPECT_EQ(RunEvents::of(engine), nullptr);
}

TEST(RunEvents, ListenersHearInTheOrderTheyJoinedUntilTheyLeave) {
  velmora::Engine engine;
  RunEvents events(engine);
  std::vector<std::string> heard;
  Notes first("first", heard);
  Notes second("second", heard);
  events.listen(first);
  events.listen(second);
  events.listen(first);  // joining twice is joining once

  events.raise(RunBegan{.horse = 4});
  // Notes does not override this event, so the inherited handler takes it and nothing is written.
  events.raise(RunnerDied{.death = 1});  // neither listens to deaths
  events.stopListening(first);
  events.raise(CoinCollected{.coins = 1});
  events.raise(RunEnded{.how = RunEnd::Quit});
  events.stopListening(first);  // leaving twice is harmless

  // The second "first" entry is missing because the double join counted once, and one
  // stopListening was enough to end it.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first began 4", "second began 4", "second coin 1", "second ended unfinished"}));
}

TEST(RunEvents, EachEventCarriesTheGameClockWhenItWasRaised) {
  velmora::Engine engine;
  RunEvents events(engine);
  Tally tally;
  events.listen(tally);
  // Moves the clock to about half a second, away from both 0 and the 1234 passed in below.
  engine.runFrames(30);
  events.raise(CoinCollected{.coins = 1, .at = 1234});  // the raiser's own time is not taken
  EXPECT_DOUBLE_EQ(tally.lastAt, engine.time().time());
  EXPECT_GT(tally.lastAt, 0.4);
}

TEST(RunEvents, TheEndsHaveTheReportsNames) {
  EXPECT_EQ(runEndName(RunEnd::Declined), "declined");
  EXPECT_EQ(runEndName(RunEnd::Left), "left");
  EXPECT_EQ(runEndName(RunEnd::Quit), "unfinished");
}

TEST(RunEvents, RaisingAllocatesNothingWithOrWithoutListeners) {
  velmora::Engine engine;
  RunEvents events(engine);
  Tally one;
  Tally two;
  size_t allocations = 0;
  // The round number is also the number of listeners: none, one, then two.
  for (int listeners = 0; listeners <= 2; ++listeners) {
    if (listeners == 1) events.listen(one);
    if (listeners == 2) events.listen(two);
    // Created after the round's listener has joined, so memory taken by joining is not charged to
    // raising.
    velmora::testing::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) events.raise(CoinCollected{.coins = i});
    events.raise(RunBegan{});
    events.raise(RunnerDied{});
    events.raise(SaveMeTaken{});
    events.raise(RunRecorded{});
    events.raise(RunEnded{});
    allocations += counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The first listener hears two rounds of a hundred coins, the second just the last round.
  EXPECT_EQ(one.coins, 200);
  EXPECT_EQ(two.coins, 100);
}

}  // namespace
