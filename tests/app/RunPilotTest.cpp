#include "app/RunPilot.h"

#include "core/TrackGeometry.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace velmora::cli {
namespace {

using Kind = TrackScan::Kind;

// A stretch of track made by hand: items where the tests put them, a runner at z = 0
// on the centre lane at the start speed, on solid ground.
struct RunPilotTest : ::testing::Test {
  RunPilot pilot;
  RunnerView runner;
  std::deque<TrackScan::Item> store;
  std::vector<TrackScan::Item*> near;

  void SetUp() override {
    runner.groundY = -4;
    // The whole width of the track, far back and far ahead.
    ground(0, 30);
  }

  TrackScan::Item& add(Kind kind, Vec3 centre, Vec3 half) {
    TrackScan::Item& item = store.emplace_back();
    item.kind = kind;
    item.centre = centre;
    item.half = half;
    near.push_back(&item);
    return item;
  }
  void ground(float x, float halfWidth) { add(Kind::Ground, {x, -4, 0}, {halfWidth, 0, 5000}); }
  // A bale: 4.6 high, jumpable.
  TrackScan::Item& low(float x, float z) {
    TrackScan::Item& i = add(Kind::Hazard, {x, -1.4f, z}, {4, 2, 2});
    i.jumpable = true;
    return i;
  }
  // A crate wall: far too high to jump.
  void wall(float x, float z) { add(Kind::Hazard, {x, 3, z}, {4, 7, 4}); }

  // Plays the decisions forward the way the game follows them, without physics: the
  // model moves a twentieth of the way to the tilt's target each frame.
  PilotDecision fly(int frames) {
    PilotDecision d;
    for (int i = 0; i < frames; ++i) {
      d = pilot.decide(runner, near);
      runner.x += 0.05f * (d.steerTo - runner.x);
      runner.z += runner.speed * runner.frameTime;
    }
    return d;
  }
};

TEST_F(RunPilotTest, KeepsAClearLaneAndLeavesABlockedOne) {
  EXPECT_EQ(pilot.decide(runner, near).lane, 1);
  wall(0, 120);
  const PilotDecision d = pilot.decide(runner, near);
  EXPECT_NE(d.lane, 1);
  // By the time it reaches the wall the runner is well clear of it.
  fly(60);
  EXPECT_GT(std::abs(runner.x), 4 + 2 + 0.5f);
}

TEST_F(RunPilotTest, JumpsWhatBarsEveryLaneAtTheRightDistance) {
  for (float x : TrackGeometry::kLanes) low(x, 100);
  float jumpedAt = -1;
  for (int i = 0; i < 120 && jumpedAt < 0; ++i) {
    const PilotDecision d = pilot.decide(runner, near);
    if (d.jump) jumpedAt = runner.z;
    runner.z += runner.speed * runner.frameTime;
  }
  ASSERT_GE(jumpedAt, 0);
  // A take-off between these clears the bale at this speed (see RunLayout.h).
  EXPECT_GT(100 - jumpedAt, 14);
  EXPECT_LT(100 - jumpedAt, 44);
}

TEST_F(RunPilotTest, StaysOnTheCausewayWhereTheOuterLanesFallAway) {
  near.clear();
  store.clear();
  ground(0, 6);  // the causeway only, as over the river's chasm
  runner.x = 10;
  const PilotDecision d = pilot.decide(runner, near);
  EXPECT_EQ(d.lane, 1);
  EXPECT_LT(d.steerTo, 10);
}

TEST_F(RunPilotTest, TakesTheLaneWithCoinsWhenAllAreClear) {
  for (int i = 0; i < 5; ++i) add(Kind::Coin, {10, -2, 60 + 12.0f * i}, {1.5f, 1.5f, 1.5f});
  EXPECT_EQ(pilot.decide(runner, near).lane, 0);
}

TEST_F(RunPilotTest, AnOverlookedHazardIsSeenOnlyWhenItIsClose) {
  wall(0, 120);
  // Every hazard overlooked, and noticed half a second before the runner is there.
  pilot.setAttention(7, 1.0f, 0.5f);
  EXPECT_EQ(pilot.decide(runner, near).lane, 1);
  runner.z = 120 - 40;
  EXPECT_NE(pilot.decide(runner, near).lane, 1);
}

// A runner that stays at one x is planned from the last frame's paths, and a slower one
// looks more frames ahead: those paths must reach that far, or the outer lanes' far ends
// stand where the centre lane's are.
TEST_F(RunPilotTest, ASlowerRunnerAtTheSameXPlansTheFramesItAddsToo) {
  runner.speed = 200;  // 90 frames ahead
  EXPECT_EQ(pilot.decide(runner, near).lane, 1);
  runner.speed = 30;  // 160 frames ahead, half a unit each
  wall(0, 65);        // 130 frames ahead, past the paths of the faster runner
  RunPilot fresh;
  const PilotDecision d = pilot.decide(runner, near);
  EXPECT_NE(d.lane, 1);
  EXPECT_EQ(d.lane, fresh.decide(runner, near).lane);
  EXPECT_EQ(d.steerTo, fresh.decide(runner, near).steerTo);
}

}  // namespace
}  // namespace velmora::cli
