#include "support/AllocationCounter.h"

#include <execinfo.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// Replaces the global operator new family for the whole test program, so every block,
// aligned ones too (components are cache-line aligned), goes through malloc and free and
// is counted while a counter is alive. Counted per thread: background threads (the store's
// checkpoints) may allocate while a frame is measured, and only the frame thread's path
// is in question.
namespace {
thread_local int g_counting = 0;
thread_local std::size_t g_count = 0;
thread_local bool g_keepStacks = false;
thread_local bool g_inStack = false;  // backtrace() may allocate the first time
thread_local velmora::testing::AllocationCounter::Stack g_stacks[velmora::testing::AllocationCounter::kMaxStacks];
thread_local std::size_t g_stackCount = 0;

using Stack = velmora::testing::AllocationCounter::Stack;

[[gnu::noinline]] void keepStack(std::size_t size) {
  if (g_inStack || g_stackCount >= velmora::testing::AllocationCounter::kMaxStacks) return;
  g_inStack = true;
  // Three more frames than kept: this function, allocate() and operator new are left out.
  void* frames[Stack::kDepth + 3];
  const int depth = backtrace(frames, Stack::kDepth + 3);
  Stack& s = g_stacks[g_stackCount++];
  s.size = size;
  s.depth = depth > 3 ? depth - 3 : 0;
  for (int i = 0; i < s.depth; ++i) s.frames[i] = frames[i + 3];
  g_inStack = false;
}

[[gnu::noinline]] void* allocate(std::size_t size, std::size_t alignment) {
  if (g_counting > 0) {
    ++g_count;
    if (g_keepStacks) keepStack(size);
  }
  if (size == 0) size = 1;
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateOrNull(std::size_t size) noexcept {
  try {
    return allocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

// Out of line, so the compiler does not pair a visible malloc with a visible free.
[[gnu::noinline]] void* operator new(std::size_t n) { return allocate(n, 0); }
[[gnu::noinline]] void* operator new[](std::size_t n) { return allocate(n, 0); }
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<size_t>(a)); }
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<size_t>(a));
}
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n); }
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace velmora::testing {

AllocationCounter::AllocationCounter() {
  ++g_counting;
  g_count = 0;
  g_stackCount = 0;
}

AllocationCounter::~AllocationCounter() { --g_counting; }

std::size_t AllocationCounter::count() const { return g_count; }

void AllocationCounter::keepStacks(bool on) {
  if (on) {
    // The first backtrace loads the unwinder; let it do so outside any count.
    void* warm[2];
    backtrace(warm, 2);
  }
  g_keepStacks = on;
}

std::span<const AllocationCounter::Stack> AllocationCounter::stacks() const { return {g_stacks, g_stackCount}; }

}  // namespace velmora::testing
