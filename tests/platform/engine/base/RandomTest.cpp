/*
 * Draws many values from generators with fixed seeds to check the bounds of the integer and float
 * ranges, and that equal seeds give equal sequences.
 */
#include "platform/engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora {
namespace {

TEST(Random, IntegerRangeExcludesItsMaximumAndCoversTheRest) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  // Five distinct values within 0 to 4 mean each one came up.
  EXPECT_EQ(seen.size(), 5u);
  // An empty range gives its minimum.
  EXPECT_EQ(r.range(3, 3), 3);
  EXPECT_EQ(r.range(500, 1000) >= 500, true);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(1);
  // Both start outside the range on the wrong side, so the first draw replaces them.
  float lo = 10, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = r.range(1.2f, 1.6f);
    ASSERT_GE(v, 1.2f);
    ASSERT_LE(v, 1.6f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 1.2001f);
  EXPECT_GT(hi, 1.5999f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace velmora
