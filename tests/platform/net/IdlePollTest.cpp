// The idle cost of the per-frame poll: nothing on the heap.
#include "NetTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(IdlePollTest, PollWithNothingInFlightAllocatesNothing) {
  Engine engine;
  engine.trace().keepInMemory(true);
  WebClient web(engine);
  web.serve("http://config.test/a", "x");
  web.send(WebRequest::getText("http://config.test/a"));
  web.send(WebRequest::getText("http://config.test/b"));
  engine.runFrames(3);
  ASSERT_EQ(web.inFlightCount(), 0u);

  testing::AllocationCounter allocations;
  for (int i = 0; i < 100; ++i) web.poll();
  EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace velmora
