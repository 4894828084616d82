#include "platform/prefs/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replaces the global operator new for the whole test program. Kept in a file of its own
// so the compiler never sees a malloc'd pointer reach a free it could call mismatched.
// Counted per thread: the store's background checkpoint thread may allocate while the
// frame thread is measured, and only the frame thread's path is in question.
namespace {
thread_local long gNews = 0;
}

void* operator new(std::size_t n) {
  ++gNews;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long velmora::test::allocationCount() { return gNews; }
