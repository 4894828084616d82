/*
 * Steps a physics world and checks what an attractor does to the balls around it: the velocity
 * gained in one step, the meeting that switches a planet off, and the on-screen controls that
 * change its settings. A test builds a fresh world, sets type and mass, places the balls and then
 * runs the engine. The expected velocities are worked out from the formula.
 */
#include "DemoWorld.h"
#include "demos/GravityGUI.h"
#include "demos/PlanetDestruction.h"
#include "demos/PlanetaryGravity.h"
#include "platform/engine/present/Gui.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using velmora::Vec3;

// A black hole at the origin with mass 3 and range 10, and its own kinematic body.
struct BlackHole : demotest::DemoWorld {
  // Members are initialised in this order, and the next two are components added to the hole, so
  // it has to come first.
  velmora::SceneObject& hole = object("Blackhole", {0, 0, 0});
  PlanetaryGravity& gravity = hole.addComponent<PlanetaryGravity>();
  velmora::Rigidbody& own = hole.addComponent<velmora::Rigidbody>();
  BlackHole() {
    hole.addComponent<velmora::SphereCollider>(1.0f);
    // A kinematic body is not moved by forces, so the hole stays at the origin and distances can
    // be read straight from a ball's position.
    own.setIsKinematic(true);
    gravity.Mass = 3;
  }
};

struct ForceCase {
  const char* name;
  PlanetaryGravity::GravityType type;
  Vec3 at;
  float mass;
  Vec3 velocityAfterOneStep;
};

class GravityForces : public ::testing::TestWithParam<ForceCase> {};

// force = d * G * m * M / |d|^2, so a step of 0.02 s changes the velocity by
// d * G * M / |d|^2 * 0.02, whatever the body's own mass.
TEST_P(GravityForces, PullOrPushBodiesInRange) {
  const ForceCase& c = GetParam();
  BlackHole w;
  w.gravity.gravityType = c.type;
  velmora::Rigidbody& planet = w.ball("planet", c.at, c.mass);
  // The ball starts at rest with its own gravity off, so its velocity after the step is the
  // attractor's doing alone.
  w.toNextPhysicsStep();
  const Vec3 v = planet.velocity();
  EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-5f);
  EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-5f);
  EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-5f);
}

// At distance 5 the change is 3 / 5 * 0.02 = 0.012 towards the origin. The ball at 10.4 has its
// centre beyond the range of 10, but its radius of 0.5 reaches in to 9.9; at 11 it reaches only
// 10.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GravityForces,
    ::testing::Values(
        ForceCase{"Pulled", PlanetaryGravity::Gravity, {5, 0, 0}, 2, {-3.0f / 5 * 0.02f, 0, 0}},
        ForceCase{"PulledWhateverItsMass", PlanetaryGravity::Gravity, {0, 0, -4}, 7, {0, 0, 3.0f / 4 * 0.02f}},
        ForceCase{"Pushed", PlanetaryGravity::AntiGravity, {5, 0, 0}, 2, {3.0f / 5 * 0.02f, 0, 0}},
        ForceCase{"JustInsideTheRange", PlanetaryGravity::Gravity, {10.4f, 0, 0}, 1, {-3.0f / 10.4f * 0.02f, 0, 0}},
        ForceCase{"OutOfRange", PlanetaryGravity::Gravity, {11, 0, 0}, 1, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gravity, ABodyAtTheCentreAndTheAttractorItselfAreLeftAlone) {
  BlackHole w;
  velmora::Rigidbody& centre = w.ball("centre", {0, 0, 0}, 1);
  centre.sceneObject().getComponent<velmora::Collider>()->setIsTrigger(true);  // no push from the hole
  w.e.runFor(0.5);
  EXPECT_EQ(centre.velocity(), (Vec3{0, 0, 0}));
  // At zero distance the formula is 0 / 0, and a NaN in the velocity would spread to the position.
  EXPECT_FALSE(std::isnan(centre.position().x));
  EXPECT_EQ(w.own.position(), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(w.own.mass(), 3) << "the attractor's body takes its mass";
}

TEST(Gravity, APlanetThatMeetsTheBlackHoleIsGone) {
  BlackHole w;
  w.gravity.Mass = 50;
  velmora::Rigidbody& planet = w.ball("planet", {4, 0, 0}, 1);
  planet.sceneObject().addComponent<PlanetDestruction>();
  w.e.runFor(3);
  EXPECT_FALSE(planet.sceneObject().activeSelf());
  // Pushed away into something that is no black hole, the rock stays.
  BlackHole away;
  away.gravity.gravityType = PlanetaryGravity::AntiGravity;
  away.gravity.Mass = 50;
  velmora::Rigidbody& pushed = away.ball("rock", {-4, 0, 0}, 1);
  pushed.sceneObject().addComponent<PlanetDestruction>();
  // The wall's near face is at x = -5.5, so a ball of radius 0.5 comes to rest against it near -5,
  // past the -4.5 checked below.
  away.object("wall", {-6, 0, 0}).addComponent<velmora::BoxCollider>(Vec3{1, 4, 4});
  away.e.runFor(3);
  EXPECT_TRUE(pushed.sceneObject().activeSelf());
  EXPECT_LT(pushed.position().x, -4.5f);
}

TEST(Gravity, TheControlsSwitchTheTypeAndSetMassAndRange) {
  BlackHole w;
  auto& gui = w.object("GravityGUI", {0, 0, 0}).addComponent<GravityGUI>();
  gui.BlackHoleGravity = &w.gravity;
  w.e.step();
  ASSERT_NE(w.e.gui().findDrawn("Gravity Type :: Gravity"), nullptr);
  EXPECT_NE(w.e.gui().findDrawn("Mass : 3 KG"), nullptr);
  EXPECT_NE(w.e.gui().findDrawn("Range : 10 m"), nullptr);
  const float h = static_cast<float>(w.e.screen().height());
  // GUI rectangles count from the top; the pointer from the bottom.
  w.e.input().script().tap({210, h - 20});
  // The tap is handled in this frame; the new caption is looked up after one more.
  w.e.step();
  EXPECT_EQ(w.gravity.gravityType, PlanetaryGravity::AntiGravity);
  w.e.step();
  EXPECT_NE(w.e.gui().findDrawn("Gravity Type :: AntiGravity"), nullptr);
  // Dragging the mass slider to its right end.
  w.e.input().script().press({115, h - 50});
  w.e.step();
  // Press and move fall in separate frames, so the slider takes hold of the pointer before it is
  // dragged.
  w.e.input().script().move({300, h - 50});
  w.e.step();
  EXPECT_FLOAT_EQ(w.gravity.Mass, 1000);
  w.e.input().script().release({300, h - 50});
  w.e.step();
  EXPECT_NE(w.e.gui().findDrawn("Mass : 1000 KG"), nullptr);
}

}  // namespace
