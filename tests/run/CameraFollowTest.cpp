/*
 * Checks where the follow camera settles, and that a shake leaves no lasting offset. The tests
 * place a target, run the engine long enough for the eased motion to die down, and compare the
 * camera's position with fixed offsets.
 */
#include "platform/app/App.h"
#include "run/CameraFollow.h"

#include <gtest/gtest.h>

namespace {

struct FollowCamera : ::testing::Test {
  velmora::App app;
  // Declared after app, because members are initialised in order and these two are created from
  // its engine.
  velmora::SceneObject& target = app.engine().createObject("target");
  CameraFollow& camera = app.engine().createObject("camera").addComponent<CameraFollow>();
  FollowCamera() { camera.target = &target.transform(); }
};

TEST_F(FollowCamera, RegistersItselfOnCreation) { EXPECT_EQ(CameraFollow::instace.get(), &camera); }

TEST_F(FollowCamera, StaysBehindATargetOnTheTrackAtItsHeight) {
  target.transform().setPosition({4, 1, 50});
  app.engine().runFor(3);
  const velmora::Vec3 p = camera.transform().position();
  // Sideways and height are approached gradually, hence the tolerance, while z is held exactly 4
  // behind.
  EXPECT_NEAR(p.x, 4, 0.01f);
  EXPECT_NEAR(p.y, 1 + 2.5f, 0.01f);
  EXPECT_FLOAT_EQ(p.z, 50 - 4);
  EXPECT_NEAR(camera.transform().eulerAngles().x, 15, 1.0f);
}

TEST_F(FollowCamera, BeforeTheTrackItWaitsAtTheStart) {
  // With a negative z the target's sideways position and height are ignored too: the camera rests
  // as if the target stood at the origin.
  target.transform().setPosition({4, 1, -20});
  app.engine().runFor(3);
  const velmora::Vec3 p = camera.transform().position();
  EXPECT_NEAR(p.x, 0, 0.01f);
  EXPECT_NEAR(p.y, 2.5f, 0.01f);
  EXPECT_FLOAT_EQ(p.z, -4);
}

TEST_F(FollowCamera, AShakeJittersForAFifthOfASecondAndReturns) {
  target.transform().setPosition({0, 0, 10});
  app.engine().runFor(2);
  const velmora::Vec3 rest = camera.transform().position();
  camera.ActiveShake();
  EXPECT_TRUE(camera.shake);
  app.engine().runFrames(3);
  EXPECT_NE(camera.transform().position().x, rest.x);
  EXPECT_LT(std::abs(camera.transform().position().x - rest.x), 0.2f);
  // Together with the three frames this outlasts the shake's 0.2 s, after which the position must
  // equal posCamera exactly.
  app.engine().runFor(0.3);
  EXPECT_FALSE(camera.shake);
  EXPECT_EQ(camera.transform().position(), camera.posCamera);
}

}  // namespace
