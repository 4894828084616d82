// Counts heap allocations so that the idle cost of the per-frame poll can be checked.
#include "platform/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

  allocations = 0;
  counting = true;
  for (int i = 0; i < 100; ++i) web.poll();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace velmora
