#include "ServiceFixture.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using PollAllocationTest = ServiceFixture;

TEST_F(PollAllocationTest, PollWithNothingDueAllocatesNothing) {
  // Deliveries waiting for later: an ad load, a billing answer, a sign-in.
  services.ads.loadRewarded("unit-r", AdRequest{}, [](auto, const auto&) {});
  services.games.authenticate();
  sandboxes.android().answer("Nobody", "onPromoCode", "yes");
  engine.trace().keepInMemory(false);
  engine.step();  // the answer is delivered; the rest is still waiting
  ASSERT_GT(sandboxes.pendingDeliveries(), 0u);
  {
    testing::AllocationCounter allocations;
    for (int i = 0; i < 5; ++i) sandboxes.poll();
    EXPECT_EQ(allocations.count(), 0u);
  }
  // An empty queue too.
  engine.runFor(1.0);
  ASSERT_EQ(sandboxes.pendingDeliveries(), 0u);
  testing::AllocationCounter allocations;
  sandboxes.poll();
  EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace velmora::test
