// The two older steering components: the lane runner of the circular track and the
// pusher on a rope, each on a body of its own.
#include "platform/app/App.h"
#include "platform/engine/present/Animation.h"
#include "platform/engine/present/Gui.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/TestCircleLoop.h"
#include "run/playerControl.h"
#include "run/playerSetMovement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using velmora::Key;
using velmora::Vec3;

// The tests here build on this, directly or through the two fixtures below. `e` refers into `app`,
// so `app` must stay declared first: members are built in that order.
struct World {
  velmora::App app;
  velmora::Engine& e = app.engine();
  World() { app.physics().setGravity({0, 0, 0}); }  // only the pushes move the bodies
  // Holds the key for exactly one frame. It has to go down before the step for that frame to see
  // it; the release reaches the engine with the next step.
  void press(Key k) {
    e.input().script().keyDown(k);
    e.step();
    e.input().script().keyUp(k);
  }
  // A frame can pass without a physics step, and a push shows in the velocity only once such a
  // step has applied it. So this runs frames until the step counter moves, and gives up quietly
  // after 10.
  void toNextPhysicsStep() {
    const auto steps = app.physics().stats().steps;
    for (int i = 0; i < 10 && app.physics().stats().steps == steps; ++i) e.step();
  }
};

// A runner of mass 100 at (0, 0, -40) round the centre, with its model and clips.
struct LaneRunner : World {
  // `runner` has to come before `model`, which is made its child, and before its own components.
  // The lane hop moves the child, the pushes and the circling move the runner.
  velmora::SceneObject& centre = e.createObject("centre");
  velmora::SceneObject& runner = e.createObject("runner");
  velmora::SceneObject& model = e.createObject("model", &runner.transform());
  velmora::Animation& clips = model.addComponent<velmora::Animation>();
  velmora::Rigidbody& body = runner.addComponent<velmora::Rigidbody>();
  playerSetMovement& steering = runner.addComponent<playerSetMovement>();
  LaneRunner() {
    runner.transform().setPosition({0, 0, -40});
    runner.addComponent<velmora::SphereCollider>(0.5f);
    body.setMass(100);
    for (const char* clip : {"run", "turnLeft", "turnRight"}) clips.addClip(clip, 0.6f, std::string(clip) == "run");
    steering.myplayer = &model;
    steering.center = &centre.transform();
    e.step();
  }
};

struct LaneCase {
  const char* name;
  int from;
  Key key;
  int to;
  const char* clip;
};

class Lanes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(Lanes, ArrowsHopTheModelBetweenTheThreeLanes) {
  const LaneCase& c = GetParam();
  LaneRunner r;
  r.steering.currentIndex = c.from;
  r.press(c.key);
  EXPECT_EQ(r.steering.currentIndex, c.to);
  // Compared exactly, since the hop sets the lane's position at once, within the frame of the
  // press, and does not glide there.
  EXPECT_EQ(r.model.transform().localPosition(), r.steering.positionArray[static_cast<size_t>(c.to)]);
  EXPECT_EQ(r.clips.currentClip(), c.clip);
  // Kept in lane or not, the hop pushes it up: 20000 over a step of 0.02 s on 100.
  r.toNextPhysicsStep();
  EXPECT_NEAR(r.body.velocity().y, 20000 * 0.02f / 100, 1e-3f);
}

// Lanes 0 and 2 are the outer ones: a press that would lead past them keeps the index but still
// plays the turn clip.
INSTANTIATE_TEST_SUITE_P(Cases, Lanes,
                         ::testing::Values(LaneCase{"RightFromTheMiddle", 1, Key::RightArrow, 2, "turnRight"},
                                           LaneCase{"RightInLaneTwoStays", 2, Key::RightArrow, 2, "turnRight"},
                                           LaneCase{"LeftFromTheMiddle", 1, Key::LeftArrow, 0, "turnLeft"},
                                           LaneCase{"LeftInLaneZeroStays", 0, Key::LeftArrow, 0, "turnLeft"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaneRunner, TheTurnClipGivesWayToTheRunAfterSixTenths) {
  LaneRunner r;
  r.press(Key::RightArrow);
  // 0.55 s stops just short of the clip's 0.6 s and the further 0.1 s passes it, so the two checks
  // lie on either side of the change.
  r.e.runFor(0.55);
  EXPECT_EQ(r.clips.currentClip(), "turnRight");
  r.e.runFor(0.1);
  EXPECT_EQ(r.clips.currentClip(), "run");
}

TEST(LaneRunner, UpPushesByTheForceAndFifty) {
  LaneRunner r;
  r.steering.force = 950;
  r.press(Key::UpArrow);
  r.toNextPhysicsStep();
  // 950 + 50 = 1000, which over one step of 0.02 s on mass 100 gives 0.2. Up leaves the lane index
  // at 1.
  EXPECT_NEAR(r.body.velocity().y, 1000 * 0.02f / 100, 1e-4f);
  EXPECT_EQ(r.steering.currentIndex, 1);
}

TEST(LaneRunner, CirclesTheCentreAtADegreeASecond) {
  LaneRunner r;
  r.e.runFor(10);
  const Vec3 p = r.runner.transform().position();
  // The distance must stay at the starting 40. After ten degrees x is about 6.9 and z about -39.4.
  EXPECT_NEAR(std::hypot(p.x, p.z), 40, 1e-2f);
  // About its up axis by minus one degree a second, which takes it from -z towards +x.
  EXPECT_NEAR(std::atan2(p.x, -p.z) * velmora::math::kRadToDeg, 10, 0.1f);
}

TEST(LaneRunner, ADropRequestTakesItDownOnce) {
  LaneRunner r;
  r.body.setIsKinematic(true);
  r.steering.InAir = true;
  r.e.step();
  const float dt = static_cast<float>(r.e.config().frameTime);
  // The drop is 500 times the frame time, about 8.3 at 60 frames a second. The request is cleared
  // in that frame, so the second step leaves the height unchanged.
  EXPECT_NEAR(r.runner.transform().position().y, -10 * dt * 50, 1e-3f);
  EXPECT_FALSE(r.steering.InAir);
  r.e.step();
  EXPECT_NEAR(r.runner.transform().position().y, -10 * dt * 50, 1e-3f);
}

TEST(LaneRunner, TheRopePushGoesSideways) {
  LaneRunner r;
  r.runner.sendMessage("MoveRope", std::string("Left"));
  r.toNextPhysicsStep();
  EXPECT_NEAR(r.body.velocity().x, -1000 * 0.02f / 100, 1e-4f);
}

TEST(LaneRunner, TheScriptedJumpRisesToItsTopAndLandsOnItsGround) {
  LaneRunner r;
  r.body.setIsKinematic(true);
  // The jump has to land at this height, so it is taken before the routine starts.
  r.steering.groundPos = r.runner.transform().position();
  r.steering.maxJumpHeight = 3;
  r.steering.inputJump = true;
  r.steering.startRoutine(r.steering.Jump());
  float top = 0;
  // 120 frames leave time for the rise and the fall. The height changes frame by frame, so the top
  // may pass maxJumpHeight a little, here by less than 0.2.
  for (int i = 0; i < 120; ++i) {
    r.e.step();
    top = std::max(top, r.runner.transform().position().y);
  }
  EXPECT_GE(top, 3);
  EXPECT_LT(top, 3.2f);
  EXPECT_FALSE(r.steering.inputJump);
  EXPECT_NEAR(r.runner.transform().position().y, r.steering.groundPos.y, 1e-4f);
}

TEST(TestCircleLoop, TurnsByItsStepEveryFrameWhateverTheFrameTime) {
  World w;
  auto& loop = w.e.createObject("loop").addComponent<TestCircleLoop>();
  w.e.runFrames(100);
  EXPECT_NEAR(loop.transform().eulerAngles().z, 100 * 0.03f, 1e-3f);
}

// A rider of mass 2 hanging from a rope (a hinge about z, 5 above it).
struct Rope : World {
  velmora::SceneObject& rider = e.createObject("rider");
  velmora::Rigidbody& body = rider.addComponent<velmora::Rigidbody>();
  playerControl& control = rider.addComponent<playerControl>();
  Rope() {
    rider.addComponent<velmora::SphereCollider>(0.5f);
    body.setMass(2);
    auto& rope = rider.addComponent<velmora::HingeJoint>();
    // The anchor lies 5 above the rider, and turning about z lets it swing in the x-y plane, so a
    // sideways push at the lowest point is hardly held back.
    rope.setAnchor({0, 5, 0});
    rope.setAxis({0, 0, 1});
    e.step();
  }
  void tilt(float x) { e.input().script().setTilt(x); }
  float h() { return static_cast<float>(e.screen().height()); }
  float w() { return static_cast<float>(e.screen().width()); }
};

struct PushCase {
  const char* name;
  bool tiltMode;
  float tilt;
  Key held;  // Count: none
  float velocityAfterOneStep;
};

class RopePushes : public ::testing::TestWithParam<PushCase> {};

TEST_P(RopePushes, FollowTheModeAndTheKeys) {
  const PushCase& c = GetParam();
  Rope r;
  r.control.isTiltMode = c.tiltMode;
  r.tilt(c.tilt);
  if (c.held != Key::Count) r.e.input().script().keyDown(c.held);
  r.e.step();  // the input is read in the next physics step
  // Taken after the first frame, so that speed gained before the measured step does not count.
  const float before = r.body.velocity().x;
  r.toNextPhysicsStep();
  EXPECT_NEAR(r.body.velocity().x - before, c.velocityAfterOneStep, 0.01f);  // the rope takes a little
}

// Tilt: 0.5 * 60 * 2 on 2 for 0.02 s, as much as a key: 60 on 2 for 0.02 s.
INSTANTIATE_TEST_SUITE_P(Cases, RopePushes,
                         ::testing::Values(PushCase{"TiltPushes", true, 0.5f, Key::Count, 0.6f},
                                           PushCase{"TiltLeft", true, -0.25f, Key::Count, -0.3f},
                                           PushCase{"ButtonsModeIgnoresTheTilt", false, 0.5f, Key::Count, 0},
                                           PushCase{"KeyInButtonsMode", false, 0, Key::RightArrow, 0.6f},
                                           PushCase{"KeyInTiltMode", true, 0, Key::LeftArrow, -0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rope, DownCutsTheRope) {
  Rope r;
  // Without this check, a hinge that was never attached would pass the last one too.
  ASSERT_NE(r.rider.getComponent<velmora::HingeJoint>(), nullptr);
  r.e.input().script().keyDown(Key::DownArrow);
  r.e.runFor(0.1);
  EXPECT_EQ(r.rider.getComponent<velmora::HingeJoint>(), nullptr);
}

TEST(Rope, TheScreenShowsTheTiltAndTheModeButtons) {
  Rope r;
  r.tilt(0.25f);
  r.e.step();
  velmora::Gui& gui = r.e.gui();
  EXPECT_NE(gui.findDrawn("AccX: 0.25"), nullptr);
  EXPECT_NE(gui.findDrawn("ButtonsMode"), nullptr);
  EXPECT_EQ(gui.findDrawn("Right"), nullptr) << "tilt mode draws nothing more";
  // The scripted pointer counts y up from the bottom, GUI rects count it down from the top. So h -
  // 25 is GUI y 25, near the top edge, and the 75 used further down is h - 75, halfway down the
  // Right button.
  r.e.input().script().tap({50, r.h() - 25});
  r.e.step();
  EXPECT_FALSE(r.control.isTiltMode);
  // One more frame draws the whole GUI in the new mode.
  r.e.step();
  EXPECT_NE(gui.findDrawn("TiltMode"), nullptr);
  ASSERT_NE(gui.findDrawn("Right"), nullptr);
  EXPECT_EQ(gui.findDrawn("Right")->rect, (velmora::Rect{r.w() - 100, r.h() - 100, 100, 50}));
  EXPECT_EQ(gui.findDrawn("Left")->rect, (velmora::Rect{0, r.h() - 100, 100, 50}));
  // Holding the right button pushes in every GUI pass (two a frame) until let go.
  r.tilt(0);
  r.e.input().script().press({r.w() - 50, 75});
  r.e.runFor(0.5);
  EXPECT_GT(r.body.velocity().x, 0.5f);
  r.e.input().script().release({r.w() - 50, 75});
  r.e.step();
  r.e.input().script().tap({150, r.h() - 25});
  r.e.step();
  EXPECT_TRUE(r.control.isTiltMode);
}

}  // namespace
