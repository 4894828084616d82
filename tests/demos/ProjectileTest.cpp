/*
 * Checks a launcher that picks an angle for a target distance at a fixed speed, and follows its
 * shots until they land, freeze and disappear. The fixture registers the projectile template
 * before the launcher is added, because a launch makes its shot from it. Angles and flight times
 * are compared with the level-ground formulas, while landing points come from the physics run. The
 * last tests work the speed field and the buttons through scripted input.
 */
#include "DemoWorld.h"
#include "demos/DestroyProjectile.h"
#include "demos/ProjectileController.h"
#include "demos/ProjectileInfo.h"
#include "platform/engine/present/Gui.h"
#include "platform/physics/Collider.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <optional>

namespace {

using velmora::Vec3;

constexpr float kGravity = 9.81f;
constexpr float kSpeed = 50;
// On level ground a shot lands at v^2 * sin(2 * angle) / g, which is largest at 45 degrees: 2500 /
// 9.81, or about 254.8.
constexpr float kReach = kSpeed * kSpeed / kGravity;  // the farthest a 45-degree shot lands

// A launcher on flat ground, with the projectile template of the demo.
struct Range : demotest::DemoWorld {
  // Set in the constructor body, after gravity, template and ground are ready; it stays valid as
  // long as the world does.
  ProjectileController* launcher = nullptr;
  Range() {
    app.physics().setGravity({0, -kGravity, 0});
    e.resources().registerTemplate("Projectile", [](velmora::Engine& en) -> velmora::SceneObject& {
      velmora::SceneObject& shot = en.createObject("Projectile");
      shot.addComponent<velmora::SphereCollider>(0.25f);
      // At speed 50 a step of 0.02 s moves the ball by 1, twice its diameter of 0.5, so checking
      // for contact at the step ends alone could miss one.
      shot.addComponent<velmora::Rigidbody>().setCollisionDetectionMode(velmora::CollisionDetectionMode::Continuous);
      shot.addComponent<DestroyProjectile>();
      shot.addComponent<ProjectileInfo>();
      return shot;
    });
    object("Ground", {0, -0.5f, 0}).addComponent<velmora::BoxCollider>(Vec3{2000, 1, 2000});
    launcher = &object("Launcher", {0, 0.3f, 0}).addComponent<ProjectileController>();
    e.step();
  }
  // Null when no shot exists, which is how a refused launch is recognised.
  velmora::SceneObject* shot() { return e.find("Projectile"); }
};

struct AngleCase {
  const char* name;
  float distance;
  bool high;
  // Empty when no angle reaches the distance.
  std::optional<float> degrees;
};

class LaunchAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(LaunchAngles, FollowTheReachOfTheSpeed) {
  const AngleCase& c = GetParam();
  Range r;
  r.launcher->loadAngleMoreThan45 = c.high;
  const std::optional<float> got = r.launcher->launchAngle(c.distance);
  // Stops the test on a mismatch, so the expected value is not read when it is empty.
  ASSERT_EQ(got.has_value(), c.degrees.has_value());
  if (got) {
    EXPECT_NEAR(*got, *c.degrees, 0.05f);
  }
}

// The angle is half the arcsine of distance / kReach: 0.5 gives 30 / 2 = 15. The high shot is the
// complement, 90 - 30 = 60. At 0.9999 the low angle is already down to about 44.6, and above 1
// there is no arcsine and so no angle.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchAngles,
                         ::testing::Values(AngleCase{"Low15", kReach * 0.5f, false, 15},
                                           AngleCase{"High30Becomes60", kReach* std::sin(60 * 0.0174533f), true, 60},
                                           AngleCase{"Low30", kReach* std::sin(60 * 0.0174533f), false, 30},
                                           AngleCase{"JustWithinReach", kReach * 0.9999f, false, 44.6f},
                                           AngleCase{"JustOutOfReach", kReach * 1.0001f, false, std::nullopt},
                                           AngleCase{"FarOutOfReach", kReach * 3, true, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Projectile, ATargetOutOfReachLaunchesNothingAndSaysSo) {
  Range r;
  r.launcher->launchAt({0, 0, kReach + 5});
  r.e.step();
  EXPECT_FALSE(r.launcher->isInsideOfRange);
  EXPECT_EQ(r.shot(), nullptr);
  EXPECT_NE(r.e.gui().findDrawn(ProjectileController::kOutOfRange), nullptr);
  // The next shot within reach clears it.
  r.launcher->launchAt({0, 0, 100});
  r.e.step();
  EXPECT_TRUE(r.launcher->isInsideOfRange);
  EXPECT_EQ(r.e.gui().findDrawn(ProjectileController::kOutOfRange), nullptr);
}

struct LandCase {
  const char* name;
  Vec3 target;
  bool high;
};

class Landing : public ::testing::TestWithParam<LandCase> {};

TEST_P(Landing, TheShotComesDownOnTheTarget) {
  const LandCase& c = GetParam();
  Range r;
  r.launcher->loadAngleMoreThan45 = c.high;
  r.launcher->ShowInfo = true;
  r.launcher->launchAt(c.target);
  // Looked up before any step: the launch itself creates the shot and sets its velocity.
  velmora::SceneObject* shot = r.shot();
  ASSERT_NE(shot, nullptr);
  const auto* body = shot->getComponent<velmora::Rigidbody>();
  EXPECT_NEAR(glm::length(body->velocity()), kSpeed, 1e-3f);
  const ProjectileInfo& info = *shot->getComponent<ProjectileInfo>();
  EXPECT_EQ(r.launcher->info, fmt::format("Time Of Flight : {} s\nMaximum Height Reached : {} m", info.FlightTime,
                                          info.MaximumHeightReached));
  // The launcher stands at a height of 0.3, and the distance is the straight line from there, so
  // the angle has to be asked for with the same distance.
  const float theta = *r.launcher->launchAngle(velmora::math::distance({0, 0.3f, 0}, c.target));
  // For the target at 120 the low angle is about 14 degrees, and 2 * 50 * sin(14) / 9.81 gives a
  // flight of about 2.47 s.
  EXPECT_NEAR(info.FlightTime, 2 * kSpeed * std::sin(theta * 0.0174533f) / kGravity, 1e-3f);
  // The formula assumes landing at launch height. The ground is a little lower, so the real flight
  // is slightly longer, and the extra half second covers it.
  r.e.runFor(info.FlightTime + 0.5);
  // It stopped where it came down, and lies still.
  EXPECT_NEAR(shot->transform().position().x, c.target.x, 1.5f);
  EXPECT_NEAR(shot->transform().position().z, c.target.z, 1.5f);
  EXPECT_TRUE(body->isKinematic());
}

INSTANTIATE_TEST_SUITE_P(Cases, Landing,
                         ::testing::Values(LandCase{"AheadLow", {0, 0, 120}, false},
                                           LandCase{"RightAndAheadHigh", {80, 0, 80}, true},
                                           LandCase{"LeftAndBehind", {-60, 0, -90}, false},
                                           LandCase{"StraightLeft", {-150, 0, 0}, false},
                                           LandCase{"RightBehind", {0, 0, -70}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Projectile, ALandedShotLiesStillForFiveSecondsAndIsGone) {
  Range r;
  r.launcher->launchAt({0, 0, 60});
  velmora::SceneObject* shot = r.shot();
  ASSERT_NE(shot, nullptr);
  // The reference turns false when the object is destroyed, whereas the raw pointer would dangle;
  // after the last wait only the reference may be used.
  const velmora::Ref<velmora::SceneObject> kept = shot;
  const float flight = shot->getComponent<ProjectileInfo>()->FlightTime;
  // Until the first contact, then the body is frozen and its collider off.
  double landed = 0;
  // The frame limit keeps the test from hanging if the shot does not land.
  for (int i = 0; i < 600 && !shot->getComponent<velmora::Rigidbody>()->isKinematic(); ++i) r.e.step();
  landed = r.e.time().time();
  EXPECT_NEAR(landed, flight, 0.2);
  EXPECT_EQ(shot->getComponent<velmora::Rigidbody>()->constraints(), velmora::kFreezeAll);
  EXPECT_FALSE(shot->getComponent<velmora::Collider>()->enabled());
  // The two waits end just before and just after the linger time, so the removal must fall in
  // between.
  r.e.runFor(DestroyProjectile::kLingerSeconds - 0.1);
  EXPECT_TRUE(kept) << "still there just before five seconds";
  r.e.runFor(0.2);
  EXPECT_FALSE(kept) << "gone just after";
}

TEST(Projectile, TheSpeedFieldTakesOnlyASpeed) {
  Range r;
  const float h = static_cast<float>(r.e.screen().height());
  r.e.input().script().tap({100, h - 20});  // into the field
  r.e.step();
  struct Typed {
    const char* keys;
    float speed;
  };
  // The cases build on each other's text. "80" becomes "80x" and then "-5", and both leave the
  // speed at 80. The spaces around 12.5 are accepted, but they count as characters, so six
  // backspaces are needed to empty the field; empty text keeps 12.5, and "0" is taken as a speed.
  for (const Typed t : {Typed{"\b\b80", 80}, Typed{"x", 80}, Typed{"\b\b\b-5", 80}, Typed{"\b\b 12.5 ", 12.5f},
                        Typed{"\b\b\b\b\b\b", 12.5f}, Typed{"0", 0}}) {
    SCOPED_TRACE(t.keys);
    r.e.gui().typeText(t.keys);
    r.e.step();
    EXPECT_FLOAT_EQ(r.launcher->MaxSpeed, t.speed) << "text '" << r.launcher->speedText() << "'";
  }
  // No speed reaches nothing.
  EXPECT_FALSE(r.launcher->launchAngle(10).has_value());
}

TEST(Projectile, TheButtonsSwitchTheHighShotAndTheInformation) {
  Range r;
  const float h = static_cast<float>(r.e.screen().height());
  r.e.input().script().tap({400, h - 20});
  r.e.step();
  EXPECT_TRUE(r.launcher->loadAngleMoreThan45);
  r.e.input().script().tap({400, h - 40});
  r.e.step();
  EXPECT_TRUE(r.launcher->ShowInfo);
  // The captions are drawn from the switched values one frame later.
  r.e.step();
  EXPECT_NE(r.e.gui().findDrawn("Load Angle more than 45 : True"), nullptr);
  EXPECT_NE(r.e.gui().findDrawn("Show Info : True"), nullptr);
}

}  // namespace
