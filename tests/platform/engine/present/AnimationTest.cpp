/*
 * Checks a single-layer clip player through the engine's clock: playing a clip replaces the
 * running one, a one-off ends by itself, and a loop runs until stopped.
 */
#include "platform/engine/present/Animation.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Animation, PlaysNamedClipsOnTheGameClock) {
  Engine e;
  Animation& anim = e.createObject("runner").addComponent<Animation>();
  anim.addClip("run", 1.0f, true);
  anim.addClip("turnRight", 0.5f);
  EXPECT_TRUE(anim.play("turnRight"));
  EXPECT_TRUE(anim.isPlaying("turnRight"));
  EXPECT_EQ(anim.currentClip(), "turnRight");
  e.time().setTimeScale(0);
  e.runForReal(1);
  EXPECT_TRUE(anim.isPlaying("turnRight"));  // paused with the game
  e.time().setTimeScale(1);
  // Just over the 0.5 s length of the clip; the paused second before it did not count.
  e.runFor(0.51);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(anim.currentClip(), "");

  anim.play("run");
  e.runFor(5);
  EXPECT_TRUE(anim.isPlaying("run"));
  EXPECT_FALSE(anim.isPlaying("turnRight"));
  anim.stop();
  EXPECT_FALSE(anim.isPlaying());
}

TEST(Animation, AnUnknownClipChangesNothing) {
  Engine e;
  Animation& anim = e.createObject("runner").addComponent<Animation>();
  anim.addClip("run", 1.0f, true);
  anim.play("run");
  // The refusal has to come before the running clip is stopped.
  EXPECT_FALSE(anim.play("fly"));
  EXPECT_TRUE(anim.isPlaying("run"));
}

}  // namespace
}  // namespace velmora
