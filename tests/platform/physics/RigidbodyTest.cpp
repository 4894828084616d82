/*
 * Checks how a rigid body's velocity and position respond to forces, gravity, drag, frozen axes
 * and kinematic switching. The tests on the fixture build a body with ball, advance the world with
 * runSteps, and compare the result with figures worked out for a fixed step of 0.02 seconds.
 * Forces come from a Pusher component, so they are added from inside a fixed step rather than
 * between steps. The determinism test stands apart: it builds its own engine and world twice and
 * compares the poses.
 */
#include "PhysicsFixture.h"

namespace velmora::testing {
namespace {

class Bodies : public PhysicsTest {};

// Pushes its body once, in its first fixed step, as the runner's jump does.
class Pusher : public Component {
 public:
  Pusher(Vec3 force, ForceMode mode) : force_(force), mode_(mode) {}
  void fixedUpdate() override {
    if (done_) return;
    done_ = true;
    // The body is looked up on the Pusher's own object when the step runs, so that object must
    // have a Rigidbody by then.
    sceneObject().getComponent<Rigidbody>()->addForce(force_, mode_);
  }

 private:
  Vec3 force_;
  ForceMode mode_;
  bool done_ = false;
};

TEST_F(Bodies, AJumpRisesAndFallsUnderGravity) {
  Rigidbody& body = ball("runner", {0, 0, 0}, 0.5f, true);
  body.sceneObject().addComponent<Pusher>(Vec3{0, 600, 0}, ForceMode::Force);
  runSteps(1);
  // One step of 600 on a mass of 1: dv = 600 * 0.02 = 12, less one step of gravity.
  EXPECT_NEAR(body.velocity().y, 12 - 9.81f * 0.02f, 1e-3f);
  float peak = 0;
  int stepsUp = 0;
  // Runs until the body stops rising; the cap of 200 steps ends the loop even if gravity never
  // turns it round.
  for (int i = 0; i < 200 && body.velocity().y > 0; ++i) {
    runSteps(1);
    peak = std::max(peak, body.transform().position().y);
    ++stepsUp;
  }
  // Height is v^2 / 2g = 144 / 19.62, about 7.3, and the climb takes 12 / 0.1962, about 61 steps.
  // The tolerances absorb the difference between stepped and continuous motion.
  EXPECT_NEAR(peak, 12 * 12 / (2 * 9.81f), 0.5f);
  EXPECT_NEAR(stepsUp, 12 / (9.81f * 0.02f), 2);
  // The fall takes as long as the climb, so ten steps more bring the body below its start and
  // faster than its launch speed of 12.
  runSteps(stepsUp + 10);
  EXPECT_LT(body.transform().position().y, 0);
  EXPECT_LT(body.velocity().y, -12);
}

struct Push {
  ForceMode mode;
  float mass;
  float force;
  float expectedDv;
};

class ForceModes : public Bodies, public ::testing::WithParamInterface<Push> {};

TEST_P(ForceModes, ChangeTheVelocityAsDocumented) {
  const Push p = GetParam();
  Rigidbody& body = ball("body", {0, 0, 0});
  body.setMass(p.mass);
  body.sceneObject().addComponent<Pusher>(Vec3{p.force, 0, 0}, p.mode);
  runSteps(1);
  EXPECT_NEAR(body.velocity().x, p.expectedDv, 1e-4f);
  runSteps(1);  // a force acts for one step only
  EXPECT_NEAR(body.velocity().x, p.expectedDv, 1e-4f);
}

// With force 100, mass 2 and a step of 0.02: Force gives 100 * 0.02 / 2 = 1, Acceleration leaves
// out the mass for 2, Impulse leaves out the time for 50, and VelocityChange leaves out both for
// 100.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(Push{ForceMode::Force, 2, 100, 1}, Push{ForceMode::Acceleration, 2, 100, 2},
                                           Push{ForceMode::Impulse, 2, 100, 50},
                                           Push{ForceMode::VelocityChange, 2, 100, 100}));

TEST_F(Bodies, GravityCanBeSwitchedOffAndTheWorldsChanged) {
  Rigidbody& body = ball("body", {0, 0, 0}, 0.5f, true);
  runSteps(10);
  EXPECT_LT(body.velocity().y, -1);
  body.setUseGravity(false);
  body.setVelocity({0, 0, 0});
  runSteps(10);
  EXPECT_EQ(body.velocity().y, 0);
  body.setUseGravity(true);
  // Upward gravity of 5 over ten steps, 0.2 seconds, gives a velocity of 1 from rest.
  world.setGravity({0, 5, 0});
  runSteps(10);
  EXPECT_NEAR(body.velocity().y, 1, 1e-3f);
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformUntilItIsDynamicAgain) {
  Rigidbody& body = ball("runner", {0, 10, 0}, 0.5f, true);
  body.setVelocity({0, 0, 90});
  runSteps(5);
  body.setIsKinematic(true);  // the fall: the run stops here
  const Vec3 stopped = body.transform().position();
  runSteps(10);
  expectNear(body.transform().position(), stopped);
  body.transform().setPosition({0, 15, stopped.z - 240});
  runSteps(1);
  expectNear(body.position(), {0, 15, stopped.z - 240});
  body.setIsKinematic(false);  // the save-me: gravity pulls it back down
  // Clears any forward speed, which would otherwise break the check that z stays where the body
  // was put.
  body.setVelocity({0, 0, 0});
  runSteps(10);
  EXPECT_NEAR(body.transform().position().y, 15 - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
  EXPECT_NEAR(body.transform().position().z, stopped.z - 240, 1e-3f);
}

TEST_F(Bodies, FrozenAxesDoNotMove) {
  Rigidbody& body = ball("body", {0, 0, 0}, 0.5f, true);
  body.setConstraints(kFreezePositionY | kFreezeRotation);
  body.setVelocity({1, 5, 0});
  runSteps(50);
  // Fifty steps are one second, so x moves by 1. The y checks are exact because neither the upward
  // velocity of 5 nor gravity may leak through the frozen axis.
  const Vec3 p = body.transform().position();
  EXPECT_EQ(p.y, 0);
  EXPECT_NEAR(p.x, 1, 1e-3f);
  EXPECT_EQ(body.velocity().y, 0);
}

TEST_F(Bodies, DragSlowsABodyDown) {
  Rigidbody& body = ball("body", {0, 0, 0});
  body.setDrag(1);
  body.setVelocity({10, 0, 0});
  runSteps(50);  // one second: (1 - 0.02) ^ 50
  EXPECT_NEAR(body.velocity().x, 10 * std::pow(0.98f, 50.0f), 0.01f);
}

TEST_F(Bodies, ABodyFarDownTheTrackRestsOnTheGround) {
  // The ground's top is at y 0, so a ball of radius 0.5 rests at 0.5. At z 40000 neighbouring
  // floats are about 0.004 apart, so the z tolerance of 0.01 leaves little room for drift.
  for (float z : {0.0f, 40000.0f}) {
    staticBox("ground", {0, -0.5f, z}, {30, 1, 200}).setTag("Ground");
    Rigidbody& body = ball("runner", {0, 0.5f, z}, 0.5f, true);
    runSteps(100);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f) << z;
    EXPECT_NEAR(body.transform().position().z, z, 0.01f) << z;
  }
}

TEST_F(Bodies, BadValuesAreRefusedAndKept) {
  Rigidbody& body = ball("body", {0, 0, 0});
  body.setMass(3);
  body.setMass(-1);
  // A refused value leaves the earlier one standing: mass stays 3 and drag stays 0.
  body.setDrag(-2);
  EXPECT_EQ(body.mass(), 3);
  EXPECT_EQ(body.drag(), 0);
}

// The same scene played twice gives bit-identical poses.
TEST(BodiesDeterminism, TheSameSceneGivesTheSamePoses) {
  auto play = [] {
    std::vector<float> out;
    Engine engine;
    PhysicsWorld world(engine);
    engine.createObject("ground").addComponent<BoxCollider>(Vec3{40, 1, 40});
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = engine.createObject("brick");
      // Each brick sits 1.1 above the last and a little to the side, so they fall onto one another
      // off centre and the result depends on many contacts.
      o.transform().setPosition({0.3f * i, 2.0f + 1.1f * i, 0.1f * i});
      o.addComponent<BoxCollider>(Vec3{1, 1, 1});
      o.addComponent<Rigidbody>().setAngularVelocity({0.1f * i, 0, 0.2f});
    }
    engine.runFor(3);
    for (const auto& o : engine.objects()) {
      const Vec3 p = o->transform().position();
      const Quat q = o->transform().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  // Compares every float exactly, with no tolerance, so the order of objects must repeat as well
  // as their poses.
  EXPECT_EQ(play(), play());
}

}  // namespace
}  // namespace velmora::testing
