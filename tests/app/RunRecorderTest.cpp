// The recorder keeps the report's runs from the run's events alone: these tests raise
// none of them through a game, only tell the recorder what a run would.
#include "app/RunRecorder.h"

#include "core/RunEvents.h"
#include "platform/app/App.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora::cli {
namespace {

struct Recorder : ::testing::Test {
  App app;
  RunEvents events{app.engine()};
  RunRecorder recorder{app, events};

  const RunRecord& run(size_t i) const { return recorder.report().runs.at(i); }
};

TEST_F(Recorder, ARunIsItsEventsFromBeginningToEnd) {
  recorder.runBegan({.horse = 3, .speed = 90, .at = 10});
  recorder.coinCollected({.coins = 1, .at = 11});
  recorder.coinCollected({.coins = 2, .at = 12});
  recorder.runnerDied({.death = 1, .distance = 40, .coins = 2, .speed = 91, .at = 20});
  recorder.saveMeTaken({.death = 1, .keysLeft = 2, .at = 23});
  // The save-me sets the runner back: the counter reads less than before for a while.
  recorder.runnerDied({.death = 2, .distance = 35, .coins = 2, .speed = 91, .at = 25});
  recorder.saveMeTaken({.death = 2, .keysLeft = 1, .at = 28});
  recorder.coinCollected({.coins = 3, .at = 30});
  recorder.runnerDied({.death = 3, .distance = 52, .coins = 3, .speed = 92, .at = 40});
  recorder.runRecorded({.distance = 52, .coins = 3, .coinsAdded = 3, .bestDistance = 52, .coinBalance = 3, .at = 41});
  recorder.runEnded({.how = RunEnd::Declined, .distance = 52, .coins = 3, .speed = 92, .deaths = 3, .at = 45.5});

  ASSERT_EQ(recorder.report().runs.size(), 1u);
  const RunRecord& r = run(0);
  EXPECT_EQ(r.horse, 3);
  EXPECT_DOUBLE_EQ(r.startedAt, 10);
  EXPECT_DOUBLE_EQ(r.seconds, 35.5);
  EXPECT_EQ(r.distance, 52);
  EXPECT_EQ(r.coins, 3);
  EXPECT_EQ(r.deaths, 3);
  EXPECT_EQ(r.saveMes, 2);
  EXPECT_EQ(r.keysUsed, 2);
  EXPECT_FLOAT_EQ(r.topSpeed, 92);
  EXPECT_EQ(r.ended, "declined");
}

TEST_F(Recorder, TheFurthestTheCounterReadIsTheRunsDistance) {
  recorder.runBegan({.at = 0});
  recorder.runnerDied({.death = 1, .distance = 40, .at = 5});
  recorder.saveMeTaken({.death = 1, .at = 6});
  // Died again before the set-back was made up, and declined.
  recorder.runnerDied({.death = 2, .distance = 33, .at = 7});
  recorder.runEnded({.how = RunEnd::Declined, .distance = 33, .deaths = 2, .at = 9});
  EXPECT_EQ(run(0).distance, 40);
}

// Each way a run ends, by the name the report gives it.
TEST_F(Recorder, EveryEndHasItsName) {
  const struct {
    RunEnd how;
    const char* name;
  } ends[] = {{RunEnd::Declined, "declined"}, {RunEnd::Left, "left"}, {RunEnd::Quit, "unfinished"}};
  double at = 0;
  for (const auto& end : ends) {
    recorder.runBegan({.at = at});
    recorder.runEnded({.how = end.how, .distance = 7, .coins = 2, .speed = 90, .at = at + 4});
    at += 10;
  }
  ASSERT_EQ(recorder.report().runs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(run(i).ended, ends[i].name);
    EXPECT_DOUBLE_EQ(run(i).seconds, 4);
    EXPECT_EQ(run(i).distance, 7);
    EXPECT_EQ(run(i).coins, 2);
  }
}

TEST_F(Recorder, EventsOutsideARunAreNotCounted) {
  recorder.coinCollected({.coins = 5});
  recorder.runnerDied({.death = 1});
  recorder.runEnded({.how = RunEnd::Left});
  EXPECT_TRUE(recorder.report().runs.empty());

  recorder.runBegan({.at = 1});
  recorder.runEnded({.how = RunEnd::Declined, .coins = 4, .at = 2});
  // Told again of an end, or of a coin after it: the record stays as it was closed.
  recorder.runEnded({.how = RunEnd::Left, .coins = 9, .at = 3});
  recorder.coinCollected({.coins = 10, .at = 3});
  EXPECT_EQ(run(0).ended, "declined");
  EXPECT_EQ(run(0).coins, 4);
}

TEST_F(Recorder, ARunThatToldNoEndIsLeftWhenTheNextBegins) {
  recorder.runBegan({.horse = 2, .at = 1});
  recorder.runBegan({.horse = 4, .at = 6});
  ASSERT_EQ(recorder.report().runs.size(), 2u);
  EXPECT_EQ(run(0).ended, "left");
  EXPECT_DOUBLE_EQ(run(0).seconds, 5);
  EXPECT_EQ(run(1).horse, 4);
}

// The play ended with the game still open (no one closed it): the run stays as its
// events last told it, cut off at the play's end.
TEST_F(Recorder, APlayEndingDuringARunLeavesItUnfinished) {
  app.engine().runFrames(60);
  recorder.runBegan({.horse = 5, .speed = 90, .at = 0.5});
  recorder.coinCollected({.coins = 4, .at = 0.75});
  const RunReport report = recorder.finish(0);
  ASSERT_EQ(report.runs.size(), 1u);
  EXPECT_EQ(report.runs[0].ended, "unfinished");
  EXPECT_EQ(report.runs[0].coins, 4);
  EXPECT_NEAR(report.runs[0].seconds, app.engine().time().time() - 0.5, 1e-9);
  EXPECT_EQ(report.runs[0].horse, 5);
}

// Raised through the hub, the events reach the recorder with the game clock.
TEST_F(Recorder, HearsTheHubAndStopsWhenItGoes) {
  app.engine().runFrames(30);
  events.raise(RunBegan{.horse = 6});
  app.engine().runFrames(30);
  events.raise(RunEnded{.how = RunEnd::Left});
  ASSERT_EQ(recorder.report().runs.size(), 1u);
  EXPECT_NEAR(run(0).startedAt, 0.5, 1e-9);
  EXPECT_NEAR(run(0).seconds, 0.5, 1e-9);

  std::ostringstream text;
  recorder.finish(0).writeText(text);
  EXPECT_NE(text.str().find("left"), std::string::npos) << text.str();
  {
    RunRecorder second{app, events};
    events.raise(RunBegan{});
  }
  // The recorder that went no longer listens; the first still does.
  events.raise(RunBegan{});
  EXPECT_EQ(recorder.report().runs.size(), 3u);
}

}  // namespace
}  // namespace velmora::cli
