#pragma once

namespace velmora::test {

// Allocations made through operator new in this test program so far; a test compares
// two readings to check that a path allocates nothing.
long allocationCount();

}  // namespace velmora::test
