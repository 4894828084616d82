/*
 * Checks that the camera turns its object towards a target gradually, and leaves the rotation
 * alone when it has no target.
 */
#include "platform/app/App.h"
#include "run/PlayerCamera.h"

#include <gtest/gtest.h>

namespace {

TEST(LookAtCamera, TurnsSmoothlyTowardsItsTarget) {
  velmora::App app;
  velmora::SceneObject& target = app.engine().createObject("target");
  target.transform().setPosition({10, 0, 0});
  auto& camera = app.engine().createObject("camera").addComponent<PlayerCamera>();
  camera.target = &target.transform();
  app.engine().step();
  // The target lies straight along +x, so forward.x shows how far the turn has come after one
  // frame: begun, but not finished.
  const velmora::Vec3 early = camera.transform().forward();
  EXPECT_GT(early.x, 0);
  EXPECT_LT(early.x, 0.99f) << "a blend, not a snap";
  app.engine().runFor(2);
  EXPECT_NEAR(camera.transform().forward().x, 1, 1e-3f);
}

TEST(LookAtCamera, WithoutATargetStaysAsItIs) {
  velmora::App app;
  auto& camera = app.engine().createObject("camera").addComponent<PlayerCamera>();
  app.engine().runFor(1);
  EXPECT_EQ(camera.transform().rotation(), velmora::Quat(1, 0, 0, 0));
}

}  // namespace
