// A frame of the running game must not touch the heap: this binary counts every
// allocation made through operator new while a counter is alive.
#include "platform/engine/AllocationCounter.h"

#include "content/RunContent.h"
#include "platform/app/App.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"

#include <gtest/gtest.h>

namespace {

TEST(GameFrame, ARunningFrameAllocatesNothing) {
  velmora::App app;
  registerRunContent(app);
  app.scenes().loadScene("Game");
  app.step();
  // The first two seconds bring the opening view's turn, the coins finding their rider
  // and the obstacles finding the runner; after that the run is in its steady state.
  app.runFor(2.2);
  ASSERT_FALSE(PlyerMStright::mee->StopRun);
  size_t allocations = 0;
  {
    velmora::testing::AllocationCounter counter;
    app.runFrames(60);
    allocations = counter.count();
  }
  EXPECT_FALSE(PlyerMStright::mee->StopRun);
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
