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

// The outer lanes' paths start on the causeway and run off its side a few frames on: a
// wall ahead on the causeway is no reason to steer into the void.
TEST_F(RunPilotTest, AWallOnTheCausewayIsNoReasonToSteerOffIt) {
  near.clear();
  store.clear();
  ground(0, 6);
  wall(0, 120);
  EXPECT_EQ(pilot.decide(runner, near).lane, 1);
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

// The scan updates its items in place, so the same list of items can hold another
// track from one frame to the next: a wall moved into the lane must be seen.
TEST_F(RunPilotTest, AnItemMovedInPlaceIsPlannedAgain) {
  add(Kind::Hazard, {200, 3, 120}, {4, 7, 4});  // far off the track for now
  ASSERT_EQ(pilot.decide(runner, near).lane, 1);
  store.back().centre.x = 0;
  EXPECT_NE(pilot.decide(runner, near).lane, 1);
}

// A frame without a physics step asks again with everything where it was; the jump
// decided in the first is under way in the second, which must not swipe again.
TEST_F(RunPilotTest, TheSameFrameAskedAgainAfterAJumpDoesNotJumpTwice) {
  for (float x : TrackGeometry::kLanes) low(x, 100);
  bool jumped = false;
  for (int i = 0; i < 120 && !jumped; ++i) {
    jumped = pilot.decide(runner, near).jump;
    if (!jumped) runner.z += runner.speed * runner.frameTime;
  }
  ASSERT_TRUE(jumped);
  EXPECT_FALSE(pilot.decide(runner, near).jump);
}

// The centre lane runs over a full-width piece that ends 60 ahead and a strip that
// starts about there; the outer lanes have ground all the way. Samples fall every 3
// units (60, 63, ...), so each end is tried on both sides of a sample: the centre lane
// is kept only when the runner never stands on nothing.
TEST(RunPilotGround, ALaneWhoseGroundEndsBetweenSamplesIsLeft) {
  struct Case {
    const char* what;
    float firstHalf;   // the full-width piece runs this far either side of -20
    float stripStart;  // the centre strip (3 either side) runs from here on
    bool keepsTheLane;
  };
  const Case cases[] = {
      {"the piece reaches the sample at 60, the strip the one at 63", 80, 63, true},
      {"the piece stops short of the sample at 60", 79.99f, 61, false},
      {"the strip starts just past the sample at 63", 80, 63.01f, false},
      {"a gap between two samples goes unseen", 80, 62, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::deque<TrackScan::Item> store;
    std::vector<TrackScan::Item*> near;
    auto ground = [&](float x, float halfX, float centreZ, float halfZ) {
      TrackScan::Item& item = store.emplace_back();
      item.kind = Kind::Ground;
      item.centre = {x, -4, centreZ};
      item.half = {halfX, 0, halfZ};
      near.push_back(&item);
    };
    ground(0, 30, -20, c.firstHalf);
    ground(0, 3, c.stripStart + 2000, 2000);
    for (float side : {-1.0f, 1.0f}) ground(side * 16.5f, 13.5f, 2520, 2480);
    RunnerView runner;
    runner.groundY = -4;
    runner.speed = 96;
    runner.frameTime = 1.0f / 64;  // 1.5 a frame, a sample every 3
    RunPilot pilot;
    EXPECT_EQ(pilot.decide(runner, near).lane == 1, c.keepsTheLane);
  }
}

}  // namespace
}  // namespace velmora::cli
