// Layers, weights, fades and synchronised layers of the clip player.
#include "platform/engine/Engine.h"
#include "platform/engine/present/Animation.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Every test builds its own Horse, so weights and clocks start fresh. The engine is declared
// before the player because members are initialised in that order and the player is created from
// it.
struct Horse {
  Engine e;
  Animation& anim = e.createObject("horse").addComponent<Animation>();
  Horse() {
    anim.addClip("idle", 2, true);
    anim.addClip("walk", 1, true);
    anim.addClip("gallop", 0.5f, true);
    anim.addClip("kick", 0.8f);
    anim.setLayer("walk", 1);
    anim.setLayer("gallop", 1);
    anim.setLayer("kick", 3);
    e.step();  // the player starts
  }
};

TEST(AnimationLayers, HigherLayersTakeTheirWeightFirst) {
  Horse h;
  h.anim.play("idle");
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("idle"), 1);
  // A fade of 0 applies the weight at once, with no step in between. Layer 1 takes 0.75 and leaves
  // 1 - 0.75 = 0.25 for idle below it.
  h.anim.blend("walk", 0.75f, 0);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("walk"), 0.75f);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("idle"), 0.25f);
  // At full weight on layer 3, kick leaves nothing for the layers below, though their clips go on
  // running.
  h.anim.play("kick");
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("kick"), 1);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("walk"), 0);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("idle"), 0);
  EXPECT_TRUE(h.anim.isPlaying("walk")) << "play stops only its own layer";
  // A layer over full weight shares what is left in proportion.
  h.anim.stop();
  h.anim.play("idle");
  // Both clips ask for 1 within layer 1, so each gets 1 / (1 + 1) = 0.5 and idle gets nothing.
  h.anim.blend("walk", 1, 0);
  h.anim.blend("gallop", 1, 0);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("walk"), 0.5f);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("gallop"), 0.5f);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("idle"), 0);
}

TEST(AnimationLayers, BlendsReachTheirWeightAtTheEndOfTheFade) {
  Horse h;
  h.anim.blend("walk", 1, 0.5f);
  h.e.runFor(0.25);
  // Half of the 0.5 s fade has gone by. The tolerance is needed because the fade advances in whole
  // frames.
  EXPECT_NEAR(h.anim.weight("walk"), 0.5f, 0.04f);
  // 0.55 s in total is past the end of the fade, so the weight must be exactly 1, not merely
  // close.
  h.e.runFor(0.3);
  EXPECT_FLOAT_EQ(h.anim.weight("walk"), 1);
  h.anim.blend("walk", 0, 0.5f);
  h.e.runFor(0.6);
  EXPECT_FLOAT_EQ(h.anim.weight("walk"), 0);
  EXPECT_TRUE(h.anim.isPlaying("walk")) << "a blend to nothing leaves the clip running";
}

TEST(AnimationLayers, ACrossFadeStopsTheOthersOfItsLayerOnceFadedOut) {
  Horse h;
  h.anim.play("walk");
  h.anim.crossFade("gallop", 0.2f);
  // The new clip counts as current from the start of the fade, while walk is still playing out.
  EXPECT_EQ(h.anim.currentClip(), "gallop");
  h.e.runFor(0.1);
  EXPECT_TRUE(h.anim.isPlaying("walk"));
  EXPECT_GT(h.anim.weight("gallop"), 0.3f);
  // 0.25 s in total outlasts the 0.2 s fade, so walk has been stopped and not just weighted to
  // nothing.
  h.e.runFor(0.15);
  EXPECT_FALSE(h.anim.isPlaying("walk"));
  EXPECT_FLOAT_EQ(h.anim.weight("gallop"), 1);
}

TEST(AnimationLayers, AClipThatDoesNotLoopStopsAndRewindsAtItsEnd) {
  Horse h;
  h.anim.crossFade("kick", 0.2f);
  h.e.runFor(0.7);
  EXPECT_TRUE(h.anim.isPlaying("kick"));
  EXPECT_GT(h.anim.time("kick"), 0.6f);
  // This brings the run to 0.85 s, past the 0.8 s length of kick.
  h.e.runFor(0.15);
  EXPECT_FALSE(h.anim.isPlaying("kick"));
  EXPECT_FLOAT_EQ(h.anim.time("kick"), 0);
  EXPECT_FLOAT_EQ(h.anim.mixedWeight("kick"), 0);
}

TEST(AnimationLayers, ASynchronisedLayerSharesOneNormalisedTime) {
  Horse h;
  h.anim.syncLayer(1);
  h.anim.blend("walk", 1, 0);
  h.anim.blend("gallop", 1, 0);
  h.e.runFor(1);
  // Equal weights: the average of one and two cycles a second.
  EXPECT_NEAR(h.anim.normalizedTime("walk"), 1.5f, 0.05f);
  // Compared with each other the two must match exactly, since they read one shared time; only the
  // pace above needs a tolerance.
  EXPECT_FLOAT_EQ(h.anim.normalizedTime("walk"), h.anim.normalizedTime("gallop"));
  // Without the sync, each clip keeps its own pace.
  Horse free;
  free.anim.blend("walk", 1, 0);
  free.anim.blend("gallop", 1, 0);
  free.e.runFor(1);
  EXPECT_NEAR(free.anim.normalizedTime("walk"), 1, 0.05f);
  // Normalised time counts whole cycles and does not wrap: one second of a 0.5 s clip reads 2.
  EXPECT_NEAR(free.anim.normalizedTime("gallop"), 2, 0.07f);
}

TEST(AnimationLayers, ThePausedGameHoldsTheClips) {
  Horse h;
  h.anim.play("idle");
  h.e.time().setTimeScale(0);
  // Run by the real clock, because game time stands still at scale 0.
  h.e.runForReal(1);
  EXPECT_FLOAT_EQ(h.anim.time("idle"), 0);
}

}  // namespace
}  // namespace velmora
