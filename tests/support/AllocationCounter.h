#pragma once

#include <cstddef>
#include <span>

namespace velmora::testing {

// Counts heap allocations this thread makes through operator new while alive, so a test
// can show that a per-frame path allocates nothing in steady state.
class AllocationCounter {
 public:
  // The return addresses of one counted allocation, innermost first (the allocator's own
  // frames left out).
  struct Stack {
    static constexpr int kDepth = 24;
    void* frames[kDepth] = {};
    int depth = 0;
    std::size_t size = 0;  // bytes asked for
  };
  // The most stacks a counter keeps; the allocations beyond them are still counted.
  static constexpr std::size_t kMaxStacks = 64;

  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;

  // While on, each allocation counted on this thread keeps its call stack, for a program
  // that hunts where allocations come from (taking a stack costs microseconds, so it is
  // off unless asked for).
  static void keepStacks(bool on);
  // The stacks of the allocations counted since this counter started, while keepStacks
  // was on.
  std::span<const Stack> stacks() const;
};

}  // namespace velmora::testing
