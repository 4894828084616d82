#pragma once

namespace velmora::test {

// Allocations this thread has made through operator new so far; a test compares
// two readings to check that a path allocates nothing.
long allocationCount();

}  // namespace velmora::test
