/*
 * Follows the running loop, the jump clip and the landing sound through a jump, a held flight and
 * a death. The tests run the engine to chosen moments, because the loop comes back through a
 * delayed call, runningSoundNew, which must not be pending after a missed landing or a death.
 */
#include "GameSceneFixture.h"

#include "platform/engine/present/AudioSource.h"
#include "run/runAndJumpSound.h"

namespace gametest {
namespace {

using RunSounds = GameScene;

velmora::AudioSource& source() { return *runAndJumpSound::mee->sceneObject().getComponent<velmora::AudioSource>(); }

TEST_F(RunSounds, AJumpStopsTheLoopAndALandingOnTheGroundBringsItBack) {
  load();
  ASSERT_TRUE(runAndJumpSound::mee);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(source().clip, runAndJumpSound::mee->runningClip);
  runner().Jump();
  EXPECT_FALSE(source().isPlaying());
  // At 0.92 s the landing sound has played but the jump clip is still set; the loop is back by
  // 0.92 + 0.2 = 1.12 s.
  app.engine().runFor(0.92);  // landed after 0.6 s
  EXPECT_EQ(source().clip, runAndJumpSound::mee->jumpClip);
  EXPECT_FALSE(source().loop);
  EXPECT_EQ(sounds("landing", "play"), 1u);
  app.engine().runFor(0.2);
  EXPECT_EQ(source().clip, runAndJumpSound::mee->runningClip);
  EXPECT_TRUE(source().loop);
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(RunSounds, StillInTheAirAtTheLandingCheckTheRunStaysQuiet) {
  load();
  runner().Jump();
  // Stops short of the landing at 0.6 s, so the runner is still airborne when gravity goes off.
  app.engine().runFor(0.5);
  // Held up in the air past the landing check.
  body().setUseGravity(false);
  body().setVelocity({0, 0, 90});
  app.engine().runFor(1);
  EXPECT_EQ(sounds("landing", "play"), 0u);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_FALSE(runAndJumpSound::mee->isInvoking("runningSoundNew"));
}

TEST_F(RunSounds, ADeathCancelsThePendingRestartAndClearsTheClip) {
  load();
  runner().Jump();
  app.engine().runFor(0.95);  // the landing sound has played; the loop is 0.2 s away
  ASSERT_TRUE(runAndJumpSound::mee->isInvoking("runningSoundNew"));
  runner().Fall();
  EXPECT_FALSE(runAndJumpSound::mee->isInvoking("runningSoundNew"));
  EXPECT_EQ(source().clip, nullptr);
  app.engine().runFor(0.5);
  EXPECT_FALSE(source().isPlaying());
}

}  // namespace
}  // namespace gametest
