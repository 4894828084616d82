// A frame of the running game must not touch the heap: this binary counts every
// allocation made through operator new while a counter is alive.
#include "support/AllocationCounter.h"

#include "content/RunContent.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"

#include <gtest/gtest.h>

namespace {

struct GameFrame : ::testing::Test {
  velmora::App app;
  void SetUp() override {
    registerRunContent(app);
    app.prefs().setString(GameEnums::IsAppStart, "false");  // the tutorial seen before
    app.engine().scenes().loadScene(SceneNames::Game);
    app.engine().step();
    // The first two seconds bring the opening view's turn, the coins finding their rider
    // and the obstacles finding the runner; after that the run is in its steady state.
    app.engine().runFor(2.2);
  }
  size_t allocationsOver(int frames) {
    velmora::testing::AllocationCounter counter;
    app.engine().runFrames(frames);
    return counter.count();
  }
};

TEST_F(GameFrame, ARunningFrameAllocatesNothing) {
  ASSERT_FALSE(PlyerMStright::mee->StopRun);
  EXPECT_EQ(allocationsOver(60), 0u);
  EXPECT_FALSE(PlyerMStright::mee->StopRun);
}

// The save-me board's two countdowns rewrite their texts every frame.
TEST_F(GameFrame, AFrameOfTheSaveMeBoardAllocatesNothing) {
  PlyerMStright::mee->Fall();
  app.engine().runFor(1);
  ASSERT_TRUE(LoopTrackCs::mee->saveMeGUI->activeSelf());
  EXPECT_EQ(allocationsOver(60), 0u);
}

}  // namespace
