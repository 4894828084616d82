#include "support/AllocationCounter.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

class Target : public Component {
 public:
  std::vector<std::pair<std::string, double>> calls;
  void tick() { calls.emplace_back("tick", engine().time().time()); }
  void once() { calls.emplace_back("once", engine().time().time()); }
  void withArg(int v) { calls.emplace_back("arg" + std::to_string(v), engine().time().time()); }
  VELMORA_CALLABLE_METHODS()

  // Routines for the tests below.
  Routine waitGame(float s, int& stage) {
    stage = 1;
    co_await WaitSeconds{s};
    stage = 2;
  }
  Routine waitReal(float s, int& stage) {
    stage = 1;
    co_await WaitRealSeconds{s};
    stage = 2;
  }
  Routine frames(int& count) {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  }
};

const MethodTable& Target::callableMethods() {
  static const MethodTable table{
      "Target", {method("tick", &Target::tick), method("once", &Target::once), method("withArg", &Target::withArg)}};
  return table;
}

struct SchedulerTest : ::testing::Test {
  Engine e;
  Target& t = e.createObject("t").addComponent<Target>();
};

TEST_F(SchedulerTest, DelayedCallFiresOnceAtItsTimeAndZeroMeansNextFrame) {
  e.step();
  t.invoke("once", 0);
  EXPECT_TRUE(t.isInvoking("once"));
  e.step();
  ASSERT_EQ(t.calls.size(), 1u);
  t.calls.clear();
  t.invoke("once", 0.5f);
  e.runFor(0.45);
  EXPECT_TRUE(t.calls.empty());
  e.runFor(0.1);
  ASSERT_EQ(t.calls.size(), 1u);
  EXPECT_FALSE(t.isInvoking("once"));
  e.runFor(1);
  EXPECT_EQ(t.calls.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingCallFiresAtFirstDelayThenEachPeriodUntilCancelled) {
  t.invokeRepeating("tick", 1.0f, 0.5f);
  e.runFor(2.01);  // 1.0, 1.5, 2.0
  ASSERT_EQ(t.calls.size(), 3u);
  EXPECT_NEAR(t.calls[0].second, 1.0, 1.0 / 60);
  t.cancelInvoke("tick");
  e.runFor(2);
  EXPECT_EQ(t.calls.size(), 3u);
}

TEST_F(SchedulerTest, CancelOneNameLeavesTheOthers) {
  t.invoke("once", 0.1f);
  t.invoke("tick", 0.1f);
  t.cancelInvoke("tick");
  e.runFor(0.2);
  ASSERT_EQ(t.calls.size(), 1u);
  EXPECT_EQ(t.calls[0].first, "once");
  t.invoke("once", 0.1f);
  t.invoke("tick", 0.1f);
  t.cancelInvoke();
  EXPECT_FALSE(t.isInvoking());
}

TEST_F(SchedulerTest, UnknownNameSchedulesNothing) {
  t.invoke("noSuchMethod", 0);
  EXPECT_FALSE(t.isInvoking());
}

TEST_F(SchedulerTest, PausedGameHoldsScaledCallsAndWaitsButNotRealWaits) {
  int gameStage = 0, realStage = 0;
  t.invoke("once", 0.5f);
  t.startRoutine(t.waitGame(0.5f, gameStage));
  t.startRoutine(t.waitReal(0.5f, realStage));
  EXPECT_EQ(gameStage, 1);  // a routine runs at once up to its first wait
  e.time().setTimeScale(0);
  e.runForReal(1.0);
  EXPECT_TRUE(t.calls.empty());
  EXPECT_EQ(gameStage, 1);
  EXPECT_EQ(realStage, 2);
  e.time().setTimeScale(1);
  e.runFor(0.6);
  EXPECT_EQ(t.calls.size(), 1u);
  EXPECT_EQ(gameStage, 2);
}

TEST_F(SchedulerTest, RoutinesStopWithTheirObjectAndOnRequest) {
  int count = 0;
  t.startRoutine(t.frames(count));
  e.runFrames(3);
  EXPECT_EQ(count, 4);
  t.sceneObject().setActive(false);
  e.runFrames(3);
  EXPECT_EQ(count, 4);
  t.sceneObject().setActive(true);  // reactivation does not bring them back
  e.runFrames(3);
  EXPECT_EQ(count, 4);

  int other = 0;
  RoutineId id = t.startRoutine(t.frames(other));
  e.runFrames(2);
  t.stopRoutine(id);
  e.runFrames(2);
  EXPECT_EQ(other, 3);
  EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

// A run starts routines with every jump and pickup: once one of a kind has ended, the next
// one of that kind reuses its memory.
TEST_F(SchedulerTest, ARoutineStartedAfterOneOfItsKindEndedTakesNothingFromTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer routine frames come from the heap, so it sees them";
#endif
  int stage = 0;
  t.startRoutine(t.waitGame(0.1f, stage));
  e.runFor(0.3);
  ASSERT_EQ(stage, 2);
  e.scheduler().sweep();
  for (int i = 0; i < 3; ++i) {
    stage = 0;
    size_t allocations = 0;
    {
      testing::AllocationCounter counter;
      t.startRoutine(t.waitGame(0.1f, stage));
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u) << "start " << i;
    e.runFor(0.3);
    EXPECT_EQ(stage, 2);
  }
}

// A component that says, as its scene loads, that it can have `atOnce` waits alive at once
// (one of them switched off, as a theme's animals are until their theme comes).
class Leaper : public Component {
 public:
  int atOnce = 0;
  int stage = 0;
  Routine leap() {
    co_await WaitSeconds{1};
    ++stage;
  }
  void reserveRoutines(std::vector<Routine>& frames) override {
    for (int i = 0; i < atOnce; ++i) frames.push_back(leap());
  }
};

// What the scene's components say they can run at once is there before the first of
// them starts, for all of them together (the switched-off ones included), and the
// routines that use it run as any other.
TEST(SceneRoutinesTest, RoutinesReservedAtLoadStartWithoutTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer routine frames come from the heap, so it sees them";
#endif
  Engine e;
  std::vector<Leaper*> leapers;
  e.scenes().registerScene("Leaps", [&](Engine& engine) {
    for (int i = 0; i < 3; ++i) {
      auto& l = engine.createObject("leaper").addComponent<Leaper>();
      l.atOnce = 2;
      leapers.push_back(&l);
    }
    leapers.back()->sceneObject().setActive(false);
  });
  e.scenes().loadScene("Leaps");
  e.step();  // the load
  e.step();  // the first starts
  size_t allocations = 0;
  {
    testing::AllocationCounter counter;
    for (Leaper* l : leapers)
      for (int i = 0; i < l->atOnce; ++i) l->startRoutine(l->leap());
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  e.runFor(1.2);
  EXPECT_EQ(leapers.front()->stage, 2);
  EXPECT_EQ(leapers.back()->stage, 0);  // its object is off: its routines do not run
}

TEST_F(SchedulerTest, DestroyedTargetDropsItsCallsAndRoutines) {
  int count = 0;
  t.startRoutine(t.frames(count));
  t.invoke("once", 0.1f);
  e.destroy(t.sceneObject());
  e.step();
  e.runFor(0.5);
  EXPECT_EQ(e.scheduler().pendingCount(), 0u);
  EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, MessagesReachEveryComponentThatHasTheMethod) {
  auto& second = t.sceneObject().addComponent<Target>();
  class Plain : public Component {};
  t.sceneObject().addComponent<Plain>();
  EXPECT_EQ(t.sceneObject().sendMessage("withArg", 7), 2);
  EXPECT_EQ(t.calls.size(), 1u);
  EXPECT_EQ(second.calls.at(0).first, "arg7");
  EXPECT_EQ(t.sceneObject().sendMessage("missing"), 0);
  // An argument of the wrong kind is skipped for that component.
  EXPECT_EQ(t.sceneObject().sendMessage("withArg", std::string("x")), 0);
}

TEST(MethodTables, DuplicatesAreTheNamesListedMoreThanOnce) {
  auto noop = [](Component&, const MethodArg&) { return true; };
  const struct {
    std::vector<std::string_view> names;
    std::vector<std::string_view> duplicates;
  } cases[] = {
      {{}, {}},
      {{"a", "b", "c"}, {}},
      {{"a", "b", "a"}, {"a"}},
      {{"b", "a", "b", "b", "a"}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    std::vector<MethodTable::Entry> entries;
    for (std::string_view name : c.names) entries.push_back({name, noop});
    const MethodTable table{"Listed", std::move(entries)};
    EXPECT_EQ(table.duplicates(), c.duplicates) << c.names.size() << " names";
  }
  EXPECT_TRUE(Target::callableMethods().duplicates().empty());
}

}  // namespace
}  // namespace velmora
