/*
 * Drives obstacles, waypoint walkers, leaping animals and boosters through a live engine and
 * checks where each one ends up. The recycling test repeats the obstacle's random draws on a
 * second generator with the same seed, so it depends on both the number and the order of those
 * draws. Pieces that start inside a trigger volume are advanced one physics step at a time, while
 * walkers and leapers are watched frame by frame and their changes recorded.
 */
#include "TrackPiecesFixture.h"

#include "platform/engine/base/Random.h"
#include "run/Booster.h"
#include "run/MovingObstacle.h"
#include "run/Obstacle.h"
#include "run/jumpingObject.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

namespace runtest {
namespace {

using velmora::SceneObject;

class Hazards : public TrackPieces {};

TEST_F(Hazards, AnObstacleTheRunnerIsMoreThan100BeyondJumpsOntoARandomLane400To899Ahead) {
  SceneObject& player = runner({0, 1, 0});
  trackLoop(player.transform());
  SceneObject& rock = object("rock", {0, 2, 50});
  auto& obstacle = rock.addComponent<Obstacle>();
  // The obstacle takes its player about one second after the start: not yet at 0.9 s, but by 1.1
  // s.
  app.engine().runFor(0.9);
  EXPECT_FALSE(obstacle.player);
  app.engine().runFor(0.2);
  ASSERT_EQ(obstacle.player.get(), &player.transform());

  player.transform().setPosition({0, 1, 150});  // exactly 100 beyond
  app.engine().runFrames(5);
  expectNear(rock.transform().position(), {0, 2, 50});

  // Seeded afresh only here, so the mirror matches just as long as the obstacle drew nothing while
  // the runner was exactly 100 beyond.
  velmora::Random expected(app.engine().config().seed);
  std::set<float> lanes;
  float nearest = 1e9f, farthest = -1e9f;
  for (int jump = 0; jump < 200; ++jump) {
    // Half a unit past the limit sets off one jump per frame. A rock at 50 puts the runner at
    // 150.5; a draw of 500 then lands the rock at 550.5, which is 400 ahead.
    const float runnerZ = rock.transform().position().z + 100.5f;
    player.transform().setPosition({0, 1, runnerZ});
    app.engine().step();
    // The lane is drawn before the distance; swapping these two lines would put the mirror out of
    // step. The upper bounds are left out, so the lane is 0 to 2 and the distance 500 to 999.
    const int lane = expected.range(0, 3);
    const int ahead = expected.range(500, 1000);
    const Vec3 at = rock.transform().position();
    ASSERT_EQ(obstacle.RandomX, lane);
    EXPECT_EQ(at.x, static_cast<float>(obstacle.coinPos[static_cast<size_t>(lane)]));
    EXPECT_EQ(at.y, 2);
    EXPECT_FLOAT_EQ(at.z, runnerZ - 100 + static_cast<float>(ahead));
    lanes.insert(at.x);
    nearest = std::min(nearest, at.z - runnerZ);
    farthest = std::max(farthest, at.z - runnerZ);
  }
  EXPECT_EQ(lanes, (std::set<float>{-10, 0, 10}));
  EXPECT_GE(nearest, 400);
  EXPECT_LE(farthest, 899);
}

// The runner is far enough beyond for a jump and two seconds are enough to find it, so the missing
// track loop is what keeps the rock in place.
TEST_F(Hazards, AnObstacleWithoutATrackLoopStaysWhereItIs) {
  runner({0, 1, 1000});
  SceneObject& rock = object("rock", {0, 2, 50});
  rock.addComponent<Obstacle>();
  app.engine().runFor(2);
  expectNear(rock.transform().position(), {0, 2, 50});
}

struct StepCase {
  const char* label;
  const char* volumeTag;
  std::vector<float> zAfterEachStep;  // from z = 5, in a volume over z 0 .. 100
  friend std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.label; }
};

class ObstacleInAVolume : public Hazards, public ::testing::WithParamInterface<StepCase> {};

// An "Obstacle" volume moves the rock 30 a step and a "Wood" one 40. At z 95 the rock is still
// inside the volume, which ends at 100, so it goes on to 125, and the repeated last value shows
// that it stops there.
TEST_P(ObstacleInAVolume, StepsForwardEachPhysicsStepUntilClear) {
  triggerBox("volume", GetParam().volumeTag, {0, 0, 50}, {20, 20, 100});
  SceneObject& rock = kinematicTrigger("rock", {0, 0, 5}, {1, 1, 1});
  rock.setTag("Obstacle");
  rock.addComponent<Obstacle>();
  for (float z : GetParam().zAfterEachStep) {
    runSteps(1);
    EXPECT_FLOAT_EQ(rock.transform().position().z, z);
  }
}

INSTANTIATE_TEST_SUITE_P(Volumes, ObstacleInAVolume,
                         ::testing::Values(StepCase{"Obstacle", "Obstacle", {35, 65, 95, 125, 125}},
                                           StepCase{"Wood", "Wood", {45, 85, 125, 125}},
                                           StepCase{"Ground", "Ground", {5, 5}}, StepCase{"Fluid", "Fluid", {5, 5}}),
                         [](const auto& info) { return std::string(info.param.label); });

class MovingObstacles : public Hazards {
 protected:
  // Waypoints (0, 0, 0), (0, 0, 10), (10, 0, 10); one unit per frame.
  MovingObstacle& walker(bool loop) {
    // The waypoints are added to a list shared by the whole test, so a second call would hand its
    // walker the first call's points as well.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0, 0, 10}, Vec3{10, 0, 10}}) points.push_back(&object("waypoint", p));
    auto& m = object("boar", {0, 0, 0}).addComponent<MovingObstacle>();
    for (SceneObject* p : points) m.waypoints.push_back(&p->transform());
    m.loop = loop;
    m.speed = 60;
    return m;
  }
  std::vector<SceneObject*> points;
};

// The walker starts right on waypoint 0, so without the delay it would move on to waypoint 1 at
// once. Five frames are 0.083 s, still inside the delay.
TEST_F(MovingObstacles, CountsNoWaypointAsReachedInItsFirstTenthOfASecond) {
  MovingObstacle& m = walker(false);
  app.engine().runFrames(5);
  EXPECT_FALSE(m.isstart);
  EXPECT_EQ(m.targetwaypoint, 0);
  app.engine().runFor(0.1);
  EXPECT_TRUE(m.isstart);
  EXPECT_EQ(m.targetwaypoint, 1);
}

TEST_F(MovingObstacles, WithoutLoopStopsForGoodAtTheLastWaypoint) {
  MovingObstacle& m = walker(false);
  std::vector<int> targets{0};
  for (int i = 0; i < 120 && m.enabled(); ++i) {
    app.engine().step();
    if (m.targetwaypoint != targets.back()) targets.push_back(m.targetwaypoint);
  }
  ASSERT_FALSE(m.enabled());
  // The target goes back to 0 on reaching the last waypoint even without loop; it is the component
  // being disabled that ends the walk.
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 0}));
  const Vec3 stopped = m.transform().position();
  // Allows one frame's travel of 1 on top of the radius, plus a little for rounding.
  EXPECT_LT(velmora::math::distance(stopped, {10, 0, 10}), m.waypointRadius + 1.001f);
  app.engine().runFrames(30);
  expectNear(m.transform().position(), stopped);
}

TEST_F(MovingObstacles, WithLoopStartsAgainFromTheFirstWaypoint) {
  MovingObstacle& m = walker(true);
  std::vector<int> targets{0};
  for (int i = 0; i < 120; ++i) {
    app.engine().step();
    if (m.targetwaypoint != targets.back()) targets.push_back(m.targetwaypoint);
  }
  EXPECT_TRUE(m.enabled());
  ASSERT_GE(targets.size(), 6u);
  EXPECT_EQ(std::vector<int>(targets.begin(), targets.begin() + 6), (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

struct JumpCase {
  bool toLeft;
  float sideSpeed;  // after the first step with a body of mass 1
  friend std::ostream& operator<<(std::ostream& os, const JumpCase& c) {
    return os << (c.toLeft ? "to the left" : "to the right");
  }
};

class JumpingAnimal : public Hazards, public ::testing::WithParamInterface<JumpCase> {};

// A leap is counted on the first frame away from the start, when the velocity is still that of the
// take-off. Three returns in 5 s mean that the first leap comes at once and that the animal spends
// just one frame at its start each time.
TEST_P(JumpingAnimal, LeapsFromItsStartEveryDelaySeconds) {
  SceneObject& deer = object("deer", {5, 0, 50});
  deer.addComponent<velmora::SphereCollider>(0.5f);
  auto& body = deer.addComponent<velmora::Rigidbody>();
  body.setUseGravity(false);
  auto& animal = deer.addComponent<jumpingObject>();
  animal.ToLeft = GetParam().toLeft;
  animal.delay = 2;

  std::vector<double> backAtStart;
  int leaps = 0;
  bool away = false;
  while (app.engine().time().time() < 5) {
    app.engine().step();
    // An exact comparison works because the animal is put back on its start position and does not
    // merely come near it.
    const bool atStart = deer.transform().position() == Vec3{5, 0, 50};
    if (atStart) {
      backAtStart.push_back(app.engine().time().time());
      away = false;
    } else if (!away) {
      away = true;
      ++leaps;
      expectNear(body.velocity(), {GetParam().sideSpeed, 48, 0});
    }
  }
  expectNear(animal.startPos, {5, 0, 50});
  ASSERT_EQ(backAtStart.size(), 3u);
  EXPECT_NEAR(backAtStart[1] - backAtStart[0], 2, 0.02);
  EXPECT_NEAR(backAtStart[2] - backAtStart[1], 2, 0.02);
  EXPECT_EQ(leaps, 3);
}

INSTANTIATE_TEST_SUITE_P(Sides, JumpingAnimal, ::testing::Values(JumpCase{false, 20}, JumpCase{true, -20}));

struct BoosterCase {
  const char* label;
  const char* tag;
  float firstStep;
  friend std::ostream& operator<<(std::ostream& os, const BoosterCase& c) { return os << c.label; }
};

class BoosterInAVolume : public Hazards, public ::testing::WithParamInterface<BoosterCase> {};

// The runner's speed is set beforehand and must still be 95 at the end, even in the volume tagged
// "Player": the overlap shifts the pickup and gives no boost.
TEST_P(BoosterInAVolume, MovesOnlyItselfOutOfWhatItOverlaps) {
  PlyerMStright& controller = runnerController();
  controller.PlayerVelocity = 95;
  triggerBox("volume", GetParam().tag, {0, 0, 50}, {20, 20, 100});  // z 0 .. 100
  SceneObject& pickup = kinematicTrigger("booster", {0, 0, 5}, {1, 1, 1});
  pickup.addComponent<Booster>();
  runSteps(1);
  EXPECT_FLOAT_EQ(pickup.transform().position().z, 5 + GetParam().firstStep);
  runSteps(10);
  // Past 100.5 the whole unit box is out of the volume. "Ground" has a first step of 0, so nothing
  // more is asked of its position.
  if (GetParam().firstStep > 0) {
    EXPECT_GT(pickup.transform().position().z, 100.5f);
  }
  EXPECT_EQ(controller.PlayerVelocity, 95);
}

INSTANTIATE_TEST_SUITE_P(Tags, BoosterInAVolume,
                         ::testing::Values(BoosterCase{"Obstacle", "Obstacle", 40}, BoosterCase{"Wood", "Wood", 20},
                                           BoosterCase{"Player", "Player", 20}, BoosterCase{"Ground", "Ground", 0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace runtest
