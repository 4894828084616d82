/*
 * Runs the track's moving pieces one at a time and compares their position or rotation with a
 * value worked out in the test. Some movers count frames and others follow the game clock, so the
 * tests change the time scale or run an exact number of frames to tell the two apart. A test that
 * loops over several cases destroys its piece and steps once more before making the next.
 */
#include "TrackPiecesFixture.h"

#include "run/Rotate.h"
#include "run/RotateOld.h"
#include "run/pingPong2.h"
#include "run/pingPongMove.h"
#include "run/rotateKey.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace runtest {
namespace {

using velmora::Quat;
using velmora::SceneObject;

class Movers : public TrackPieces {};

// The same turn, whichever way round the quaternion came out.
void expectSameTurn(Quat actual, Quat expected) { EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f); }

// GLM takes radians. Multiplied on the right of a rotation, this turns about the object's own Y
// axis, not the world's.
Quat aboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3{0, 1, 0}); }

TEST_F(Movers, AKeyTurnsThreeDegreesAboutItsOwnYEveryFrameWhateverTheFrameTime) {
  // Scale 0 is a paused game, and a key must keep turning even then.
  for (float scale : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(scale);
    SceneObject& key = object("lifeKey", {0, 3, 40});
    const Quat tilted = glm::angleAxis(glm::radians(30.0f), Vec3{1, 0, 0});
    key.transform().setRotation(tilted);
    key.addComponent<rotateKey>();
    app.engine().time().setTimeScale(scale);
    app.engine().runFrames(20);
    // 20 frames of 3 degrees make 60 at each time scale.
    expectSameTurn(key.transform().rotation(), tilted * aboutY(60));
    app.engine().destroy(key);
    app.engine().step();
  }
}

TEST_F(Movers, RotateTurns100DegreesPerSecondOfGameClockAboutY) {
  SceneObject& o = object("windmill", {0, 0, 0});
  // The 20 about X must survive, and the turn must add to the 10 about Y.
  o.transform().setEulerAngles({20, 10, 0});
  auto& r = o.addComponent<Rotate>();
  app.engine().step();
  expectNear(r.angle, {20, 10 + frameTime() * 100, 0});
  app.engine().runFrames(59);
  // With the first frame this makes 60, one second: 10 + 100 = 110. The wider tolerance allows for
  // rounding summed over the frames.
  expectNear(r.angle, {20, 110, 0}, 1e-2f);
  expectSameTurn(o.transform().rotation(), velmora::math::fromEuler({20, 110, 0}));
  app.engine().time().setTimeScale(0);
  app.engine().runFrames(30);
  expectNear(r.angle, {20, 110, 0}, 1e-2f);
}

TEST_F(Movers, RotateOldTurnsAboutItsOwnYAtItsSpeedPerSecond) {
  struct Case {
    float speed;
    float afterOneSecond;
  };
  // Standing still, forward and backward: the sign gives the direction.
  for (const Case& c : {Case{0, 0}, Case{45, 45}, Case{-90, -90}}) {
    SCOPED_TRACE(c.speed);
    SceneObject& o = object("sign", {0, 0, 0});
    const Quat tilted = glm::angleAxis(glm::radians(-20.0f), Vec3{0, 0, 1});
    o.transform().setRotation(tilted);
    auto& r = o.addComponent<RotateOld>();
    r.speed = c.speed;
    app.engine().runFrames(60);
    expectSameTurn(o.transform().rotation(), tilted * aboutY(c.afterOneSecond));
    app.engine().destroy(o);
    app.engine().step();
  }
}

TEST_F(Movers, PingPong2BobsBetweenFiveBelowAndFiveAboveItsCentre) {
  SceneObject& box = object("SmashBox", {4, 0, 70});
  SceneObject& attacher = object("SmashBoxAttacher", {4, 0, 70}, &box.transform());
  auto& bob = box.addComponent<pingPong2>();
  bob.yCenter = 12;
  float lowest = 1e9f, highest = -1e9f;
  // One full swing takes 10 s (20 units at 2 per second), so 12 s passes both ends.
  while (app.engine().time().time() < 12) {
    app.engine().step();
    const Vec3 p = box.transform().position();
    // At 3 s pingPong gives 6 and the height is 12 + 6 - 5 = 13; at 7 s it is on its way back and
    // gives 6 again.
    const float expected = 12 + velmora::math::pingPong(2 * static_cast<float>(app.engine().time().time()), 10) - 5;
    ASSERT_NEAR(p.y, expected, 1e-3f);
    ASSERT_EQ(p.x, 4);
    ASSERT_EQ(p.z, 70);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  // The test never assigns the attacher, so the component must have found it by itself.
  EXPECT_EQ(bob.attacher.get(), &attacher.transform());
  EXPECT_NEAR(lowest, 7, 0.05f);
  EXPECT_NEAR(highest, 17, 0.05f);
}

TEST_F(Movers, PingPongMoveSwingsBetweenItsTwoPointsAndNoFurther) {
  struct Case {
    float factor;
  };
  for (const Case& c : {Case{1}, Case{3}}) {
    SCOPED_TRACE(c.factor);
    SceneObject& o = object("log", {0, 1, 100});
    auto& swing = o.addComponent<pingPongMove>();
    // Both points are offsets from where the object stands: from (0, 1, 100) it swings between
    // (-10, 1, 100) and (10, 3, 100).
    swing.startPos = {-10, 0, 0};
    swing.endPos = {10, 2, 0};
    swing.factor = c.factor;
    float west = 1e9f, east = -1e9f;
    // The sine advances 9 radians in 6 s, more than a full turn, so each case reaches both ends.
    const double until = app.engine().time().time() + 6;
    while (app.engine().time().time() < until) {
      app.engine().step();
      const Vec3 p = o.transform().position();
      const float clock = static_cast<float>(app.engine().time().time());
      // With the sine at 0.5, factor 1 gives 0.75 and x = 5, while factor 3 gives 1.25, held at 1,
      // so x stays at 10.
      const float t = std::clamp((std::sin(clock * 1.5f) * c.factor + 1) / 2, 0.0f, 1.0f);
      ASSERT_NEAR(p.x, -10 + 20 * t, 1e-3f);
      ASSERT_NEAR(p.y, 1 + 2 * t, 1e-3f);
      ASSERT_EQ(p.z, 100);
      west = std::min(west, p.x);
      east = std::max(east, p.x);
    }
    EXPECT_GE(west, -10);
    EXPECT_LE(east, 10);
    EXPECT_NEAR(west, -10, 0.05f);
    EXPECT_NEAR(east, 10, 0.05f);
    app.engine().destroy(o);
    app.engine().step();
  }
}

}  // namespace
}  // namespace runtest
