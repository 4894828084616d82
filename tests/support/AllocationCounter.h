#pragma once

#include <cstddef>

namespace velmora::testing {

// Counts heap allocations this thread makes through operator new while alive, so a test
// can show that a per-frame path allocates nothing in steady state.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t count() const;
};

}  // namespace velmora::testing
