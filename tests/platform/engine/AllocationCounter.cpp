#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Counted per thread: background threads (the store's checkpoints) may allocate while a
// frame is measured, and only the frame thread's path is in question.
namespace {
thread_local int g_counting = 0;
thread_local std::size_t g_count = 0;

void* allocate(std::size_t size) {
  if (g_counting > 0) ++g_count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form that pairs with the plain deletes below, so no block crosses allocators.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_counting > 0) ++g_count;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace velmora::testing {

AllocationCounter::AllocationCounter() {
  ++g_counting;
  g_count = 0;
}

AllocationCounter::~AllocationCounter() { --g_counting; }

std::size_t AllocationCounter::count() const { return g_count; }

}  // namespace velmora::testing
