/*
 * Checks sound playback by its two visible results: the playing state of a source and the sound
 * events written to the engine's trace. The fixture keeps the trace in memory so that a test can
 * read back what was played, at which volume and in which mode.
 */
#include "platform/engine/present/AudioSource.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

struct AudioSourceTest : ::testing::Test {
  AudioSourceTest() { e.trace().keepInMemory(true); }

  // Declared first, because the source and the clips below are made from it.
  Engine e;
  AudioSource& source = e.createObject("Runner").addComponent<AudioSource>();
  const AudioClip* running = e.resources().clip("running", 0.5f);
  const AudioClip* coin = e.resources().clip("coin", 0.2f);

  std::vector<Json> sounds() { return e.trace().eventsOf("sound"); }
};

TEST_F(AudioSourceTest, PlaysOneShotsAndStopsGoToTheTrace) {
  e.audio().setListenerVolume(0.5f);
  source.volume = 0.8f;
  source.clip = running;
  source.loop = true;
  source.play();
  source.playOneShot(coin, 0.5f);
  source.stop();
  const auto ev = sounds();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0]["clip"], "running");
  EXPECT_EQ(ev[0]["source"], "Runner");
  EXPECT_EQ(ev[0]["mode"], "play");
  // Listener volume times source volume: 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(ev[0]["volume"].get<double>(), 0.4, 1e-6);
  EXPECT_EQ(ev[1]["clip"], "coin");
  EXPECT_EQ(ev[1]["mode"], "oneshot");
  // A one-shot's own scale is multiplied in as well: 0.5 * 0.8 * 0.5 = 0.2.
  EXPECT_NEAR(ev[1]["volume"].get<double>(), 0.2, 1e-6);
  EXPECT_EQ(ev[2]["mode"], "stop");
  EXPECT_EQ(ev[2]["clip"], "running");
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndAOneOffForItsLengthOnTheRealClock) {
  source.clip = running;
  source.loop = true;
  source.play();
  e.runForReal(3.1);
  EXPECT_TRUE(source.isPlaying());
  // The time is that within the current pass: 3.1 s less 3.0 s of whole 0.5 s passes leaves 0.1.
  EXPECT_NEAR(source.time(), 0.1f, 0.02f);  // the sixth time round
  source.stop();
  EXPECT_FALSE(source.isPlaying());

  source.loop = false;
  source.play();
  e.time().setTimeScale(0);  // a paused game does not hold the sound
  e.runForReal(0.4);
  EXPECT_TRUE(source.isPlaying());
  // 0.6 s of real time in total is past the 0.5 s clip, even with game time at a standstill.
  e.runForReal(0.2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ClearingTheClipSilencesTheSourceAndOneShotsLeaveItAlone) {
  source.clip = running;
  source.loop = true;
  source.play();
  source.playOneShot(coin);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip, running);
  source.clip = nullptr;
  // Clearing the clip takes effect at once, without a step of the engine.
  EXPECT_FALSE(source.isPlaying());
  source.play();  // nothing to play
  // Just the loop and the one-shot: neither clearing the clip nor playing without one adds an
  // event.
  EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothing) {
  source.clip = running;
  source.setEnabled(false);
  source.play();
  source.playOneShot(coin);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace velmora
