/*
 * Runs coins, coin sets and a set's water check in a live engine and compares them with values
 * worked out by hand or on a mirrored random generator. The magnet tests share an order: runner,
 * chase camera and coin exist first, waitForMagnetTarget() lets the coin find its target, and then
 * magnetEnabled goes on. The test of the winning draw seeds a second generator like the engine's
 * and draws from both in step, so an extra draw anywhere in the scene would break it. The water
 * tests advance by physics steps, not frames.
 */
#include "TrackPiecesFixture.h"

#include "platform/engine/base/Random.h"
#include "run/CoinCheck.h"
#include "run/coinsVisibleCheck.h"
#include "run/cointRotation.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>

namespace runtest {
namespace {

using velmora::SceneObject;

class Coins : public TrackPieces {
 protected:
  SceneObject& coinSet(Vec3 position) {
    SceneObject& set = object("CoinSet", position);
    set.addComponent<coinsVisibleCheck>();
    return set;
  }
  // Puts the coin at a place local to its set and returns the rotation component, through which a
  // test can read rotVal and player and also reach the coin's object and transform.
  cointRotation& coin(SceneObject& set, Vec3 local) {
    SceneObject& c = app.engine().createObject("Coin", &set.transform());
    c.setTag("Coin");
    c.transform().setLocalPosition(local);
    c.addComponent<velmora::SphereCollider>(0.5f).setIsTrigger(true);
    return c.addComponent<cointRotation>();
  }
};

// Runs past the 2 s after which a coin takes the chase camera's target as its magnet.
void waitForMagnetTarget(velmora::App& app) { app.engine().runFor(2.1); }

struct SpinCase {
  float timeScale;
  friend std::ostream& operator<<(std::ostream& os, const SpinCase& c) { return os << "time scale " << c.timeScale; }
};

class CoinSpin : public Coins, public ::testing::WithParamInterface<SpinCase> {};

// The expected turn is rotVal degrees a frame about the coin's own x, so a rotVal of 1.5 gives 45
// degrees after 30 frames. The dot product is taken without its sign because a quaternion and its
// negative are the same rotation.
TEST_P(CoinSpin, TurnsByItsOwnStepEveryFrameWhateverTheFrameTime) {
  SceneObject& set = coinSet({0, 0, 100});
  set.transform().setEulerAngles({0, 90, 0});  // the coin's own x is not the world's
  cointRotation& c = coin(set, {0, 1, 0});
  app.engine().time().setTimeScale(GetParam().timeScale);
  const int frames = 30;
  app.engine().runFrames(frames);
  const velmora::Quat expected =
      glm::angleAxis(glm::radians(c.rotVal * static_cast<float>(frames)), velmora::Vec3{1, 0, 0});
  EXPECT_NEAR(std::abs(glm::dot(c.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

// Scale 0 stops scaled time altogether, and the coin must still turn as far as at scale 1.
INSTANTIATE_TEST_SUITE_P(TimeScales, CoinSpin, ::testing::Values(SpinCase{1}, SpinCase{0.25f}, SpinCase{0}));

// The first two steps let the new bodies reach the physics world; from then on the count of pushed
// poses must stand still while eight coins spin, so a spin costs no pose update.
TEST_F(Coins, DrawTheirSpinOnStartAndNeverMakeThePhysicsWorldCatchUp) {
  SceneObject& set = coinSet({0, 0, 100});
  std::vector<cointRotation*> coins;
  for (int i = 0; i < 8; ++i) coins.push_back(&coin(set, {0, 1, 5.0f * i}));
  runner({0, 1, 0});
  runSteps(2);
  const auto pushed = app.physics().stats().posesPushed;
  runSteps(40);
  EXPECT_EQ(app.physics().stats().posesPushed, pushed);
  for (const cointRotation* c : coins) {
    EXPECT_GE(c->rotVal, 1.2f);
    EXPECT_LE(c->rotVal, 1.6f);
  }
  // Two coins of one set must differ, which shows that the spin is drawn for each coin and not
  // once per set.
  EXPECT_NE(coins[0]->rotVal, coins[1]->rotVal);
}

TEST(CoinMagnetTarget, IsTheChaseCameraTargetTwoSecondsAfterStartOnlyWhileTheCameraIsEnabled) {
  struct Case {
    const char* label;
    bool camera;
    bool enabled;
    bool expectTarget;
  };
  for (const Case& k : {Case{"enabled camera", true, true, true}, Case{"disabled camera", true, false, false},
                        Case{"no camera", false, false, false}}) {
    SCOPED_TRACE(k.label);
    velmora::App fresh;
    SceneObject& rider = fresh.engine().createObject("QZ");
    if (k.camera) {
      SceneObject& holder = fresh.engine().createObject("Main Camera");
      holder.setActive(false);  // only its enabled flag and target matter here
      auto& camera = holder.addComponent<SmoothFollowCs>();
      camera.setEnabled(k.enabled);
      camera.target = &rider.transform();
      SmoothFollowCs::mee = &camera;
    }
    auto& c = fresh.engine().createObject("Coin").addComponent<cointRotation>();
    fresh.engine().runFor(1.9);
    EXPECT_FALSE(c.player);
    fresh.engine().runFor(0.2);
    EXPECT_EQ(c.player.get(), k.expectTarget ? &rider.transform() : nullptr);
  }
}

// The distances lie either side of the limit: 29.9 is pulled and exactly 30 is not.
struct PullCase {
  const char* label;
  float distance;  // from the runner, straight ahead
  bool pulled;
  friend std::ostream& operator<<(std::ostream& os, const PullCase& c) { return os << c.label; }
};

class MagnetPull : public Coins, public ::testing::WithParamInterface<PullCase> {};

// One frame with the magnet on moves the coin 200 units a second towards y -2 at the runner's x
// and z. From 18 ahead at 60 frames a second that is a step of 3.33, which leaves the coin at
// about z 14.69.
TEST_P(MagnetPull, PullsCoinsNearerThanThirtyAndTheIconFollowsTheRunnerEitherWay) {
  SceneObject& player = runner({0, 0, 0});
  SceneObject& icon = object("magnetIcon", {0, 0, 0});
  chaseCamera(&player.transform(), &icon);
  cointRotation& c = coin(coinSet({0, 0, 0}), {0, 0, GetParam().distance});
  waitForMagnetTarget(app);
  ASSERT_EQ(c.player.get(), &player.transform());

  PlyerMStright::magnetEnabled = true;
  app.engine().step();
  expectNear(icon.transform().position(), {0, 6, 0});
  const Vec3 afterOneFrame = c.transform().position();
  // Takes the runner out of reach of the coin in every case, so the icon is seen to follow without
  // a pull. The coin's position was copied before this, so the move does not disturb the checks
  // below.
  player.transform().setPosition({-3, 0, -60});
  app.engine().step();
  expectNear(icon.transform().position(), {-3, 6, -60});
  const Vec3 start{0, 0, GetParam().distance};
  if (GetParam().pulled) {
    const Vec3 towards = Vec3{0, -2, 0} - start;
    expectNear(afterOneFrame, start + glm::normalize(towards) * (frameTime() * 200));
  } else {
    expectNear(afterOneFrame, start);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, MagnetPull,
                         ::testing::Values(PullCase{"Near", 18, true}, PullCase{"JustInside", 29.9f, true},
                                           PullCase{"AtThirty", 30, false}, PullCase{"Far", 45, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct ReachCase {
  const char* label;
  // From the coin 40 ahead of the runner to 20 ahead.
  void (*comeNear)(SceneObject& runner, SceneObject& set, cointRotation& coin, Mover& mover);
  // It stays 40 where the runner does the moving, and is 20 where the set or the coin itself is
  // moved.
  float unpulledZ;  // where the coin is after the frame if it was not pulled
  friend std::ostream& operator<<(std::ostream& os, const ReachCase& c) { return os << c.label; }
};

class MagnetReach : public Coins, public ::testing::WithParamInterface<ReachCase> {};

// Not a frame late because the update pass took the coin to be still out of reach.
TEST_P(MagnetReach, PullsACoinInTheFrameItComesWithinThirty) {
  SceneObject& player = runner({0, 0, 0});
  chaseCamera(&player.transform(), &object("magnetIcon", {0, 0, 0}));
  SceneObject& set = coinSet({0, 0, 40});
  cointRotation& c = coin(set, {0, 0, 0});
  auto& mover = app.engine().createObject("mover").addComponent<Mover>();
  waitForMagnetTarget(app);
  PlyerMStright::magnetEnabled = true;
  // Three frames with the magnet already on show that 40 is out of reach, so a pull after this can
  // only come from the move.
  app.engine().runFrames(3);
  expectNear(c.transform().position(), {0, 0, 40});

  GetParam().comeNear(player, set, c, mover);
  app.engine().step();
  // A pull takes about 3.3 off z in one frame, for example 40 to 36.7, so a margin of 1 tells it
  // clearly from rounding.
  EXPECT_LT(c.transform().position().z, GetParam().unpulledZ - 1) << "not pulled";
}

INSTANTIATE_TEST_SUITE_P(Ways, MagnetReach,
                         ::testing::Values(ReachCase{"RunnerPutNear",
                                                     [](SceneObject& r, SceneObject&, cointRotation&, Mover&) {
                                                       r.transform().setPosition({0, 0, 20});
                                                     },
                                                     40},
                                           ReachCase{"RunnerMovedNearByOneUpdatingFirst",
                                                     [](SceneObject& r, SceneObject&, cointRotation&, Mover& m) {
                                                       // Nothing moves yet: the mover is only told what to
                                                       // do and makes the move inside the next step,
                                                       // whereas the direct cases move before it.
                                                       m.what = &r.transform();
                                                       m.to = Vec3{0, 0, 20};
                                                     },
                                                     40},
                                           ReachCase{"SetMovedNearByOneUpdatingFirst",
                                                     [](SceneObject&, SceneObject& set, cointRotation&, Mover& m) {
                                                       m.what = &set.transform();
                                                       m.to = Vec3{0, 0, 20};
                                                     },
                                                     20},
                                           ReachCase{"CoinMovedNear",
                                                     [](SceneObject&, SceneObject&, cointRotation& c, Mover&) {
                                                       // The position is local, so -20 in a set at z 40
                                                       // puts the coin at z 20.
                                                       c.transform().setLocalPosition({0, 0, -20});
                                                     },
                                                     20}),
                         [](const auto& info) { return std::string(info.param.label); });

// magnetEnabled is not touched here, so the test relies on it being off at the start. The coin is
// only 10 away and has its target, which leaves the flag as the one thing holding it back.
TEST_F(Coins, WithoutAMagnetNothingIsPulledAndTheIconStaysPut) {
  SceneObject& player = runner({0, 1, 0});
  SceneObject& icon = object("magnetIcon", {0, 0, 0});
  chaseCamera(&player.transform(), &icon);
  cointRotation& c = coin(coinSet({0, 0, 0}), {0, 0, 10});
  waitForMagnetTarget(app);
  app.engine().runFrames(10);
  expectNear(c.transform().position(), {0, 0, 10});
  expectNear(icon.transform().position(), {0, 0, 0});
}

// The magnet's pull is not undone by the coin set: only the runner's touch puts a coin
// back in its place.
TEST_F(Coins, APulledCoinStaysWhereItStoppedUntilTheRunnerTouchesIt) {
  SceneObject& set = coinSet({0, 0, 100});
  cointRotation& c = coin(set, {10, 0, 5});
  SceneObject& player = runner({0, 1, 90});
  trackLoop(player.transform());
  chaseCamera(&player.transform(), &object("magnetIcon", {0, 0, 0}));
  waitForMagnetTarget(app);

  PlyerMStright::magnetEnabled = true;
  app.engine().runFrames(20);
  // The runner stands at y 1 here and at y 0 in MagnetPull, yet the coin heads for y -2 in both,
  // so that height does not follow the runner's. The way is about 18 units, some six of the 20
  // frames.
  expectNear(c.transform().position(), {0, -2, 90});  // under the runner, short of its sphere
  PlyerMStright::magnetEnabled = false;
  app.engine().runFrames(10);
  expectNear(c.transform().position(), {0, -2, 90});

  // Switches the coin off and puts the runner 151 beyond the set, so that the set's draws bring it
  // back. It must return where the magnet left it: world z 90 is local z -10 in a set at 100. The
  // cap of 60 frames keeps a failure from looping forever.
  c.sceneObject().setActive(false);
  player.transform().setPosition({0, 1, 251});
  for (int i = 0; i < 60 && !c.sceneObject().activeSelf(); ++i) app.engine().step();
  ASSERT_TRUE(c.sceneObject().activeSelf());
  expectNear(c.transform().localPosition(), {0, -2, -10});

  // Now the runner is put right on the coin, and the touch sends it back to its first local place.
  player.transform().setPosition({0, -2, 90});
  runSteps(2);
  expectNear(c.transform().localPosition(), {10, 0, 5});
}

// A draw wins when range(0, 2) gives 1, and one win brings back both coins. If the mirror draws 0,
// 0, 1, winning is 3: the coins are still off after two frames and on after the third.
TEST_F(Coins, ASetBringsItsCoinsBackOnTheFirstWinningDrawOnceTheRunnerIsMoreThan150Beyond) {
  SceneObject& set = coinSet({0, 0, 100});
  // Plain objects without cointRotation, so the coins bring no spin draw of their own into the
  // sequence.
  SceneObject& first = app.engine().createObject("Coin", &set.transform());
  SceneObject& second = app.engine().createObject("Coin", &set.transform());
  first.setActive(false);
  second.setActive(false);
  SceneObject& player = runner({0, 1, 250});  // exactly 150 beyond
  trackLoop(player.transform());

  app.engine().runFrames(30);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(set.getComponent<coinsVisibleCheck>()->coinSet.get(), &set);
  velmora::Random expected(app.engine().config().seed);
  // Takes one number from each generator, so the two are still in step for the draws that follow.
  EXPECT_EQ(app.engine().random().nextU32(), expected.nextU32()) << "no draw while the runner is not far enough";

  player.transform().setPosition({0, 1, 250.5f});
  int winning = 1;
  while (expected.range(0, 2) != 1) ++winning;
  app.engine().runFrames(winning - 1);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  app.engine().step();
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
}

// The set lies at z -1000 so that a missing runner taken as standing at the origin would count as
// far beyond it and show up as a coin switched on.
TEST_F(Coins, ASetWithoutARunnerLeavesItsCoinsAlone) {
  SceneObject& set = coinSet({0, 0, -1000});
  SceneObject& c = app.engine().createObject("Coin", &set.transform());
  c.setActive(false);
  app.engine().runFrames(30);
  EXPECT_FALSE(c.activeSelf());
}

class CoinsInWater : public Coins {
 protected:
  // A coin set whose checking child is solid and moves with the set.
  SceneObject& checkedSet(Vec3 position) {
    SceneObject& set = object("CoinSet", position);
    SceneObject& check = object("coinCheck", position, &set.transform());
    check.addComponent<velmora::BoxCollider>(Vec3{1, 1, 1});
    check.addComponent<velmora::Rigidbody>().setIsKinematic(true);
    check.addComponent<CoinCheck>();
    return set;
  }
};

// The check box is 1 deep, so at z 32 it still lies in the water, which ends at 40, and at 42 it
// is clear. The first step also brings the set from x 5, y 3 to 0, 0.
TEST_F(CoinsInWater, ASetInAFluidVolumeStepsForwardTenEachPhysicsStepUntilClear) {
  triggerBox("water", "Fluid", {0, 0, 25}, {40, 40, 30});  // z 10 .. 40
  SceneObject& set = checkedSet({5, 3, 12});
  for (float z : {22.0f, 32.0f, 42.0f, 42.0f, 42.0f}) {
    runSteps(1);
    expectNear(set.transform().position(), {0, 0, z});
  }
}

// The ball has a gap of 2 to close at 50 units a second, which takes 0.04 s. The water is added
// only after the touch is recorded, and the set is then put where the test above saw it move, so
// the flag alone accounts for its staying.
TEST_F(CoinsInWater, ASetThatHasTouchedSomethingStaysInTheWater) {
  SceneObject& set = checkedSet({0, 0, -100});
  SceneObject& ball = object("ball", {0, 0, -97});
  ball.addComponent<velmora::SphereCollider>(0.5f);
  auto& body = ball.addComponent<velmora::Rigidbody>();
  body.setUseGravity(false);
  body.setVelocity({0, 0, -50});
  runSteps(6);
  auto* check = set.transform().child(0)->sceneObject().getComponent<CoinCheck>();
  ASSERT_TRUE(check->colsWithGround);

  triggerBox("water", "Fluid", {0, 0, 25}, {40, 40, 30});
  set.transform().setPosition({5, 3, 12});
  runSteps(3);
  expectNear(set.transform().position(), {5, 3, 12});
}

// Same box and starting place as the water test, with only the tag changed, so it is the tag that
// decides.
TEST_F(CoinsInWater, OtherVolumesDoNotMoveASet) {
  triggerBox("snow", "snowFallTrigger", {0, 0, 25}, {40, 40, 30});
  SceneObject& set = checkedSet({5, 3, 12});
  runSteps(3);
  expectNear(set.transform().position(), {5, 3, 12});
}

}  // namespace
}  // namespace runtest
