/*
 * Drives three movement components with scripted keys and checks the animator values, headings and
 * positions that follow: a steered horse, a jumper, and a horse carried by the root travel of its
 * clips. The fixtures build the scene and run one frame, then the tests press keys and run for
 * frames or seconds. A key stays down until it is lifted, so the order of presses and lifts is
 * part of each case.
 */
#include "DemoWorld.h"
#include "demos/CharacterMover.h"
#include "demos/JumpExample.h"
#include "demos/LocomotionScript.h"
#include "demos/RootMotionCharacterControlHORSE.h"
#include "demos/RootMotionComputer.h"
#include "platform/engine/present/Animation.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/Gui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using velmora::Key;
using velmora::Vec3;

// Heading in degrees from the forward vector: 0 faces +z, 90 faces +x. The result jumps from 180
// to -180, so a difference of two headings has to be wrapped.
float yaw(const velmora::Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * velmora::math::kRadToDeg;
}

struct AnimatedHorse : demotest::DemoWorld {
  velmora::SceneObject& horse = object("Horse", {0, 0, 0});
  velmora::Animator& anim = horse.addComponent<velmora::Animator>();
  LocomotionScript& script = horse.addComponent<LocomotionScript>();
  AnimatedHorse() { e.step(); }
  void hold(Key k) { e.input().script().keyDown(k); }
  void lift(Key k) { e.input().script().keyUp(k); }
};

TEST(Locomotion, TheMovementKeysSetSpeedAndDirection) {
  AnimatedHorse h;
  h.hold(Key::W);
  h.e.runFor(0.2);
  EXPECT_GT(h.anim.getFloat("Speed"), 0.1f);
  EXPECT_LT(h.anim.getFloat("Speed"), 0.6f) << "the axis and the animator both take their time";
  h.e.runFor(1.5);
  EXPECT_NEAR(h.anim.getFloat("Speed"), 1, 0.01f);
  h.lift(Key::W);
  h.hold(Key::S);
  // Two seconds leave time for the value to swing the whole way from 1 to -1.
  h.e.runFor(2);
  EXPECT_NEAR(h.anim.getFloat("Speed"), -1, 0.01f);
  // The script's own axis is held to a much tighter tolerance than the animator's Speed, which is
  // smoothed and only comes close to its target.
  EXPECT_NEAR(h.script.vertical(), -1, 1e-6f);
}

struct TurnCase {
  const char* name;
  Key forward;
  Key side;
  // The expected turn per frame is this plus frameTimes * dt. Forward with D gives (dt + 1) + (dt
  // + 2) = 3 + 2 dt; forward with A gives (dt - 1) + (dt - 2) = -3 + 2 dt, so the frame-time part
  // keeps its sign.
  float degreesPerFrame;  // and so many frame times more
  int frameTimes;
};

class LocomotionTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(LocomotionTurns, FollowTheKeys) {
  const TurnCase& c = GetParam();
  AnimatedHorse h;
  h.hold(c.forward);
  h.hold(c.side);
  h.e.runFor(1);  // both axes in full
  const float before = yaw(h.horse.transform());
  h.e.runFrames(10);
  float turned = yaw(h.horse.transform()) - before;
  // The heading may cross the jump while it is measured: from 175 to -155 the difference is -330,
  // which becomes the real turn of 30. Ten frames turn by about 30 degrees at most, so one
  // correction is enough.
  if (turned > 180) turned -= 360;
  if (turned < -180) turned += 360;
  const float dt = static_cast<float>(h.e.config().frameTime);
  EXPECT_NEAR(turned, 10 * (c.degreesPerFrame + static_cast<float>(c.frameTimes) * dt), 0.05f);
}

// Moving forward with D: the steering turns by the frame time + 1 and the D key by the
// frame time + 2; backwards the steering turns the other way round (frame time - 1).
INSTANTIATE_TEST_SUITE_P(Cases, LocomotionTurns,
                         ::testing::Values(TurnCase{"ForwardRight", Key::W, Key::D, 3, 2},
                                           TurnCase{"ForwardLeft", Key::W, Key::A, -3, 2},
                                           TurnCase{"BackRight", Key::S, Key::D, 1, 2},
                                           TurnCase{"ArrowsSteerOnly", Key::UpArrow, Key::RightArrow, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Locomotion, ATurnKeyAloneTurnsOnTheSpotAndSetsTurn) {
  AnimatedHorse h;
  h.hold(Key::A);
  h.e.runFor(0.5);
  EXPECT_NEAR(h.anim.getFloat("Turn"), -1, 0.01f);
  EXPECT_LT(yaw(h.horse.transform()), -40);
  h.lift(Key::A);
  h.e.step();
  // Read a single frame after the key goes up: Turn drops straight to 0, unlike Speed, which takes
  // its time.
  EXPECT_FLOAT_EQ(h.anim.getFloat("Turn"), 0);
}

TEST(Locomotion, GaitsHoldAndActionsLastOneFrame) {
  AnimatedHorse h;
  h.hold(Key::LeftShift);
  h.hold(Key::Alpha2);
  h.e.step();
  EXPECT_TRUE(h.anim.getBool("Run"));
  EXPECT_TRUE(h.anim.getBool("Trot"));
  h.lift(Key::LeftShift);
  h.e.step();
  EXPECT_FALSE(h.anim.getBool("Run"));
  // Alpha2 is still down here, so this shows that letting go of Run leaves Trot alone.
  EXPECT_TRUE(h.anim.getBool("Trot"));
  h.hold(Key::Alpha4);
  h.e.step();
  EXPECT_TRUE(h.anim.getBool("Kick"));
  h.lift(Key::Alpha4);
  h.e.step();
  // The flag is read two frames after the key went up, so it may clear in either of them.
  h.e.step();
  EXPECT_FALSE(h.anim.getBool("Kick"));
  ASSERT_NE(h.e.gui().findDrawn("Spacebar: Jump"), nullptr);
}

TEST(JumpExample, RisesToItsHeightAndComesBackToWhereItStood) {
  demotest::DemoWorld w;
  velmora::SceneObject& o = w.object("jumper", {2, 1, 3});
  JumpExample& jump = o.addComponent<JumpExample>();
  w.e.step();
  EXPECT_FLOAT_EQ(jump.maxJumpHeight, 4);
  w.e.input().script().keyDown(Key::Space);
  w.e.step();
  w.e.input().script().keyUp(Key::Space);
  float top = 0;
  for (int i = 0; i < 120; ++i) {
    w.e.step();
    top = std::max(top, o.transform().position().y);
    // The jumper starts at y = 1; it must not count as grounded while it is more than 0.01 above
    // that.
    EXPECT_FALSE(jump.grounded && o.transform().position().y > 1.01f);
  }
  // The top is a world height: from y = 1 the rise is about 3, not 4. The upper bound leaves room
  // for the last frame of rising to overshoot.
  EXPECT_GE(top, 4);
  EXPECT_LT(top, 4.2f);
  // Compared exactly, so landing has to put the jumper back on its starting point and not merely
  // near it.
  EXPECT_EQ(o.transform().position(), (Vec3{2, 1, 3}));
  EXPECT_TRUE(jump.grounded);
  // In the air, space does not jump again.
  w.e.input().script().keyDown(Key::Space);
  w.e.step();
  w.e.input().script().keyUp(Key::Space);
  w.e.runFrames(10);
  w.e.input().script().keyDown(Key::Space);
  w.e.step();
  w.e.input().script().keyUp(Key::Space);
  w.e.runFor(2);
  EXPECT_EQ(o.transform().position(), (Vec3{2, 1, 3}));
}

// The root-motion horse on flat ground: walk 1.6 and gallop 5.4 a cycle of 1 s and 0.6 s.
struct RootMotionHorse : demotest::DemoWorld {
  velmora::SceneObject& horse = object("Horse", {0, 0, 0});
  velmora::Animation& clips = horse.addComponent<velmora::Animation>();
  RootMotionComputer& root = horse.addComponent<RootMotionComputer>();
  CharacterMover& mover = horse.addComponent<CharacterMover>();
  // The horse is created at the origin by the member initialisers and moved here, before the first
  // frame runs. The ground box is centred at -0.5 and 1 high, so its top is at y = 0.
  RootMotionHorse(Vec3 at = {0, 0, 0}) {
    horse.transform().setPosition(at);
    app.physics().setGravity({0, -9.81f, 0});
    object("Ground", {0, -0.5f, 0}).addComponent<velmora::BoxCollider>(Vec3{500, 1, 500});
    struct C {
      const char* n;
      float len;
      // Distance covered in one cycle of the clip: the gallop's 5.4 in 0.6 s makes 9 a second, the
      // walk's 1.6 in 1 s makes 1.6.
      Vec3 travel;
    };
    for (const C c :
         {C{"idle", 2, {0, 0, 0}}, C{"walk", 1, {0, 0, 1.6f}}, C{"gallop", 0.6f, {0, 0, 5.4f}}, C{"grazing", 3, {}},
          C{"kick", 1.2f, {}}, C{"rearing", 1.8f, {}}, C{"jump", 1.1f, {0, 0, 4}}, C{"bucking", 1.5f, {}}}) {
      clips.addClip(c.n, c.len);
      root.setRootTravel(c.n, c.travel);
    }
    // The controller is added last, so its first frame finds the clips, their travel and the mover
    // in place.
    horse.addComponent<RootMotionCharacterControlHORSE>();
    e.step();
  }
};

TEST(RootMotion, TheHorseStandsUntilItIsAskedToWalk) {
  RootMotionHorse h;
  EXPECT_TRUE(h.clips.isPlaying("idle"));
  h.e.runFor(1);
  EXPECT_NEAR(h.horse.transform().position().z, 0, 1e-4f);
  EXPECT_TRUE(h.mover.isGrounded());
}

TEST(RootMotion, WalkingAndGallopingCarryItAtTheirPace) {
  RootMotionHorse walker;
  walker.e.input().script().keyDown(Key::W);
  walker.e.runFor(1.5);  // the walk is fully in
  // Distance is counted from here, so the slower start while the walk fades in is left out.
  const float z0 = walker.horse.transform().position().z;
  walker.e.runFor(2);
  EXPECT_NEAR(walker.horse.transform().position().z - z0, 2 * 1.6f, 0.15f);

  RootMotionHorse galloper;
  galloper.e.input().script().keyDown(Key::LeftShift);
  galloper.e.input().script().keyDown(Key::W);
  galloper.e.runFor(1.5);
  const float g0 = galloper.horse.transform().position().z;
  galloper.e.runFor(2);
  EXPECT_NEAR(galloper.horse.transform().position().z - g0, 2 * 9, 0.5f);
  // Along the ground only (a ray finds a box's top within its collision margin).
  EXPECT_NEAR(galloper.horse.transform().position().y, 0, 0.05f);
}

TEST(RootMotion, TurnsAtItsTurningSpeedAndWalksWhereItFaces) {
  RootMotionHorse h;
  h.e.input().script().keyDown(Key::D);
  h.e.runFor(1);
  h.e.input().script().keyUp(Key::D);
  // One second of turning gives 90 degrees, which faces +x; the walk that follows must therefore
  // raise x and leave z near 0.
  EXPECT_NEAR(yaw(h.horse.transform()), 90, 2);
  h.e.input().script().keyDown(Key::W);
  h.e.runFor(3);
  EXPECT_GT(h.horse.transform().position().x, 2);
  EXPECT_NEAR(h.horse.transform().position().z, 0, 0.1f);
}

TEST(RootMotion, AnActionTakesOverAndEnds) {
  RootMotionHorse h;
  h.e.input().script().keyDown(Key::Alpha2);
  h.e.step();
  h.e.input().script().keyUp(Key::Alpha2);
  h.e.runFor(0.3);
  EXPECT_EQ(h.clips.currentClip(), "kick");
  EXPECT_FLOAT_EQ(h.clips.mixedWeight("idle"), 0);
  // The kick is 1.2 s long and 1.5 s have passed by now, which leaves time for idle to come back
  // to full weight.
  h.e.runFor(1.2);
  EXPECT_FALSE(h.clips.isPlaying("kick"));
  EXPECT_FLOAT_EQ(h.clips.mixedWeight("idle"), 1);
}

TEST(RootMotion, TheMoverFallsOntoTheGround) {
  RootMotionHorse h({0, 3, 0});
  // Falling freely from 3 takes about 0.78 s, so the horse is still in the air at 0.3 s and has
  // landed by 1.3 s.
  h.e.runFor(0.3);
  EXPECT_FALSE(h.mover.isGrounded());
  EXPECT_LT(h.horse.transform().position().y, 3);
  h.e.runFor(1);
  EXPECT_TRUE(h.mover.isGrounded());
  EXPECT_NEAR(h.horse.transform().position().y, 0, 0.05f);
}

}  // namespace
