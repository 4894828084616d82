/*
 * Tests the chase camera in a loaded game scene: its viewpoints and the light that goes with them,
 * the two camera buttons, power mode, and the distance counter with its record. Each test loads
 * the scene through the shared fixture, moves game time on by frames or seconds, and then reads
 * the camera component's public state. A tap is scripted first and takes effect in the next step.
 * Viewpoints are checked as offsets from the target, and angles only after enough time for the
 * turn to finish.
 */
#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"

#include <cmath>

namespace gametest {
namespace {

using ChaseCamera = GameScene;

Vec2 centreOf(const velmora::GuiTexture& t) { return t.screenRect().center(); }

void expectAngles(const velmora::Transform& t, Vec3 want) {
  const Vec3 got = t.eulerAngles();
  for (int i = 0; i < 3; ++i) {
    // Angles are compared around the circle: 359.8 against 0 differs by 359.8, and 360 - 359.8 =
    // 0.2 is what counts, so it passes.
    const float d = std::fmod(std::abs(got[i] - want[i]), 360.0f);
    EXPECT_LT(std::min(d, 360 - d), 0.5f) << "axis " << i << ": " << got[i] << " against " << want[i];
  }
}

TEST_F(ChaseCamera, OpensOnTheStartingViewAndTurnsToTheNearViewAfter1Point5Seconds) {
  load();
  clearTrack();
  EXPECT_TRUE(chase().startingCamView);
  EXPECT_EQ(chase().target.get(), LoopTrackCs::Aj.get());
  // Integer division: the expected size is 34, not 34.9.
  EXPECT_EQ(chase()._distance->fontSize, 1920 / 55);
  expectAngles(chase().myDirectionLight->transform(), SmoothFollowCs::kPowerLight);
  app.engine().runFor(0.5);
  // The offset along z is 13 - 14.43 = -1.43, so the opening view is beside the runner and just
  // behind it.
  const Vec3 start = chase().target->transformPoint({8, 4, 13 - 14.43f});
  EXPECT_NEAR(glm::length(chase().wantedPosition - start), 0, 1.6f);  // a frame of running behind

  // Together with the 0.5 s above this makes 1.6 s, just past the switch.
  app.engine().runFor(1.1);
  EXPECT_FALSE(chase().startingCamView);
  EXPECT_EQ(chase().changeCamPosition, 1);
  EXPECT_EQ(chase().changeCamPosition2, 1);
  expectAngles(chase().myDirectionLight->transform(), SmoothFollowCs::kNormalLight);
  app.engine().runFor(4.1);
  expectAngles(chase().cam->transform(), SmoothFollowCs::kNearViewAngles);
  const Vec3 near = chase().target->transformPoint({3, 4.2f, 4.5f - 14.43f});
  EXPECT_NEAR(glm::length(chase().wantedPosition - near), 0, 1.6f);
  // Following at 7 per second, the camera keeps close behind its target.
  EXPECT_NEAR(glm::length(chase().transform().position() - near), 0, 15);
}

TEST_F(ChaseCamera, TheCameraButtonsSwitchViewpoints) {
  load();
  clearTrack();
  const Vec2 normal = centreOf(*chase().changePosition);
  const Vec2 top = centreOf(*chase().changeTopPosition);
  velmora::ScriptedInput& in = app.engine().input().script();
  // Before the opening view is over the top-view button has nothing to switch.
  in.tap(top);
  app.engine().step();
  EXPECT_FALSE(chase().onlyTopView);
  // The tap that was ignored has used up one frame, so this reaches the end of the opening view.
  app.engine().runFor(1.5);

  in.tap(normal);
  app.engine().step();
  EXPECT_EQ(chase().changeCamPosition, 2);
  // Time for the camera to finish turning before its angles are read.
  app.engine().runFor(1.3);
  expectAngles(chase().cam->transform(), SmoothFollowCs::kSideViewAngles);
  in.tap(normal);
  app.engine().step();
  EXPECT_EQ(chase().changeCamPosition, 1);

  // Each tap on the top button flips changeCamPosition2, which the opening view leaves at 1: this
  // one makes it 2, the high view, and the next makes it 1 again.
  in.tap(top);
  app.engine().step();
  EXPECT_TRUE(chase().onlyTopView);
  EXPECT_EQ(chase().changeCamPosition2, 2);
  app.engine().runFor(1.3);
  expectAngles(chase().cam->transform(), SmoothFollowCs::kHighTopViewAngles);
  const Vec3 high = chase().target->transformPoint({0, 15, 3 - 14.43f});
  EXPECT_NEAR(glm::length(chase().wantedPosition - high), 0, 1.6f);
  in.tap(top);
  app.engine().step();
  EXPECT_EQ(chase().changeCamPosition2, 1);

  // The normal-view button is the way back from a top view.
  in.tap(normal);
  app.engine().step();
  EXPECT_FALSE(chase().onlyTopView);
}

TEST_F(ChaseCamera, ADeadRunnerKeepsOnlyTheTopViewButton) {
  load();
  app.engine().runFor(1.6);
  // Called directly, so that the death needs no obstacle and comes at a known moment, after the
  // opening view.
  runner().Fall();
  app.engine().step();
  const Vec2 normal = centreOf(*chase().changePosition);
  const Vec2 top = centreOf(*chase().changeTopPosition);
  app.engine().input().script().tap(normal);
  app.engine().step();
  EXPECT_EQ(chase().changeCamPosition, 1);
  app.engine().input().script().tap(top);
  app.engine().step();
  EXPECT_EQ(chase().changeCamPosition2, 2);
  EXPECT_TRUE(chase().onlyTopView);
  app.engine().runFor(0.6);  // the dying slide is over
  // The dead runner's viewpoint wins although onlyTopView is set. The runner no longer moves, so
  // the tolerance can be 0.01 instead of a frame's travel.
  const Vec3 dead = chase().target->transformPoint({5, 3.2f, -14.43f});
  EXPECT_NEAR(glm::length(chase().wantedPosition - dead), 0, 0.01f);
}

// Counted from the first key: the second comes at 5 s, the top view is over at 10.1 s, and the
// grace has run out by 13.1 s. The second key's own ten seconds last until 15 s, so its
// powermodeOff is still pending when the test ends.
TEST_F(ChaseCamera, PowerModeGivesTenSecondsOfTopViewThenThreeOfGrace) {
  load();
  clearTrack();
  app.engine().runFor(1.6);
  app.engine().input().script().tap(centreOf(*chase().changePosition));  // to the side view
  app.engine().step();
  runner().GameTesting = true;
  chase().powerModeOn();
  EXPECT_TRUE(chase().onlyTopView);
  EXPECT_EQ(chase().changeCamPosition2, 1);
  expectAngles(chase().myDirectionLight->transform(), SmoothFollowCs::kPowerLight);
  app.engine().runFor(5);
  chase().powerModeOn();  // a second key 5 s later
  app.engine().runFor(5.1);
  EXPECT_FALSE(chase().onlyTopView) << "the first key's end ends the top view";
  EXPECT_EQ(chase().changeCamPosition, 1) << "back to the near view, not the side view";
  expectAngles(chase().myDirectionLight->transform(), SmoothFollowCs::kNormalLight);
  EXPECT_TRUE(runner().GameTesting);
  app.engine().runFor(3);
  EXPECT_FALSE(runner().GameTesting);
  EXPECT_TRUE(chase().isInvoking("powermodeOff"));
}

// The z the camera is put at, and the points the counter must then show.
struct DistanceCase {
  float z;
  int shown;
};

class DistanceCounter : public GameScene, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceCounter, CountsAPointEvery25FromTheTrackStart) {
  load();
  // No damping: the follower lands on where it is put.
  chase().damping = 0;
  // Only z is changed, as the count depends on how far along the track the camera is.
  Vec3 p = chase().transform().position();
  chase().transform().setPosition({p.x, p.y, GetParam().z});
  app.engine().step();
  EXPECT_EQ(chase().distanceTraveled, GetParam().shown);
  EXPECT_EQ(chase()._distance->text(), "Distance : " + std::to_string(GetParam().shown));
}

// The half steps pin down the rounding, which is to the nearest even number: 12.5 / 25 = 0.5 gives
// 0 and 37.5 / 25 = 1.5 gives 2. Rounding halves up would show 1 for the first, and cutting off
// would show 1 for the second. Behind the start the count is negative: -50 / 25 = -2.
INSTANTIATE_TEST_SUITE_P(Positions, DistanceCounter,
                         ::testing::Values(DistanceCase{-1178, 0}, DistanceCase{-1178 + 12.5f, 0},
                                           DistanceCase{-1178 + 37.5f, 2}, DistanceCase{-1178 + 250, 10},
                                           DistanceCase{-1178 - 50, -2}));

TEST_F(ChaseCamera, TheRunStartsAtDistanceZero) {
  load(1);
  EXPECT_FLOAT_EQ(chase().transform().position().z, -1178);
  // Before the runner is there the counter already reads the start, nothing else.
  EXPECT_EQ(chase()._distance->text(), "Distance : 0");
  app.engine().step();
  EXPECT_EQ(chase().distanceTraveled, 0);
}

TEST_F(ChaseCamera, WhileTheRunnerIsDeadTheCounterStandsAndTheRecordIsKept) {
  // A low record to beat; the assertion below makes sure the run has passed it, since otherwise an
  // unchanged record would prove nothing.
  app.prefs().setInt(GameEnums::Distance, 3);
  load();
  app.engine().runFor(3);
  const int reached = chase().distanceTraveled;
  ASSERT_GT(reached, 3);
  runner().Fall();
  app.engine().step();
  EXPECT_FALSE(chase().PlayAreaGUI->activeSelf());
  app.engine().runFor(1);
  // A second after the death the count is still the one read before the fall, and that is also the
  // value stored as the record.
  EXPECT_EQ(chase().distanceTraveled, reached);
  EXPECT_EQ(app.prefs().getInt(GameEnums::Distance), reached);
  chase().EnablePlayAreaUI();
  EXPECT_TRUE(chase().PlayAreaGUI->activeSelf());
  // Hiding the display is for the living runner only.
  chase().PlayAreaCheck();
  EXPECT_TRUE(chase().PlayAreaGUI->activeSelf());
}

}  // namespace
}  // namespace gametest
