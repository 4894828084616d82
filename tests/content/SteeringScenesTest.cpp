// The two steering set-ups as built: the lane runner circles its track and hops lanes;
// the rider on the rope swings when pushed and falls when the rope is cut.
#include "content/SteeringContent.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "run/playerSetMovement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Steering {
  velmora::App app;
  velmora::Engine& e = app.engine();
  explicit Steering(std::string_view scene) {
    registerSteeringContent(app);
    e.scenes().loadScene(scene);
    e.runFrames(2);
  }
  velmora::Vec3 at(std::string_view name) { return e.find(name)->transform().position(); }
  // Holds the key down for exactly one frame. The release is scripted after the step, so the game
  // meets it in the next frame that runs.
  void press(velmora::Key k) {
    e.input().script().keyDown(k);
    e.step();
    e.input().script().keyUp(k);
  }
};

TEST(SteeringScenes, TheLaneRunnerCirclesItsTrackAndHopsLanes) {
  Steering s(SceneNames::CircleLoop);
  const velmora::Vec3 start = s.at("Runner");
  s.press(velmora::Key::RightArrow);
  // The hop moves the model sideways inside its parent, 7 units along the local x axis, while the
  // Runner object keeps following the track.
  EXPECT_EQ(s.e.find("RunnerModel")->transform().localPosition(), (velmora::Vec3{7, 0, 0}));
  s.e.runFor(10);
  const velmora::Vec3 now = s.at("Runner");
  // The length of (x, z) is the distance from the vertical axis through the origin. If it stays
  // the same while the position changes, the runner is moving on a circle.
  EXPECT_NEAR(std::hypot(now.x, now.z), std::hypot(start.x, start.z), 0.5f);
  EXPECT_GT(velmora::math::distance(now, start), 5) << "it went some way round";
  EXPECT_NEAR(now.y, start.y, 0.2f) << "back down on the ground after the hop";
  EXPECT_NE(s.e.find("CircleLoop")->transform().eulerAngles().z, 0);
}

TEST(SteeringScenes, TheRiderSwingsWhenPushedAndFallsWhenTheRopeIsCut) {
  Steering s(SceneNames::RopeSwing);
  const velmora::Vec3 hanging = s.at("RopeRider");
  s.e.input().script().setTilt(0.2f);
  s.e.runFor(0.5);
  s.e.input().script().setTilt(0);
  const velmora::Vec3 swung = s.at("RopeRider");
  EXPECT_GT(swung.x, hanging.x + 0.5f);
  // The rope hangs from (0, 20, 0) and is 10 long, so the push may move the rider along that arc
  // but not off it.
  EXPECT_NEAR(velmora::math::distance(swung, {0, 20, 0}), 10, 0.1f) << "on its rope";
  // The key is left down for the whole fall; press would let it go after one frame.
  s.e.input().script().keyDown(velmora::Key::DownArrow);
  s.e.runFor(6);
  EXPECT_LT(s.at("RopeRider").y, 1) << "down on the floor";
}

}  // namespace
