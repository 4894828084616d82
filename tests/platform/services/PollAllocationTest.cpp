#include "ServiceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it, to show that a frame's poll with
// nothing due allocates nothing.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  allocations = 0;
  counting = true;
  for (int i = 0; i < 5; ++i) sandboxes.poll();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // An empty queue too.
  engine.runFor(1.0);
  ASSERT_EQ(sandboxes.pendingDeliveries(), 0u);
  counting = true;
  sandboxes.poll();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace velmora::test
