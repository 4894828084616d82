/*
 * Checks that GuiText writes integers as decimal text and reuses its storage when rewritten.
 */
#include "platform/engine/present/GuiText.h"

#include "platform/engine/Engine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>

namespace velmora {
namespace {

TEST(GuiText, NumbersAreWrittenInDecimal) {
  Engine e;
  GuiText& text = e.createObject("label").addComponent<GuiText>();
  // INT_MIN is the edge case: its magnitude does not fit in an int, so the digits cannot be had by
  // negating it as one.
  for (const auto& [value, shown] : {std::pair{0LL, "0"}, std::pair{-42LL, "-42"}, std::pair{1234567LL, "1234567"},
                                     std::pair{static_cast<long long>(INT_MIN), "-2147483648"}}) {
    text.setNumber(value);
    EXPECT_EQ(text.text(), shown);
  }
}

TEST(GuiText, RewritingALabelEveryFrameCostsNoHeapMemory) {
  Engine e;
  GuiText& text = e.createObject("label").addComponent<GuiText>();
  // The long text makes the string grow before counting begins; the later texts are shorter and
  // fit in that storage.
  text.setText("a label longer than the small-string buffer");
  text.setNumber(10);
  testing::AllocationCounter counter;
  for (int i = 0; i < 1000; ++i) text.setNumber(i * 997);
  text.setText("coins");
  text.setText("coins");
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_EQ(text.text(), "coins");
}

}  // namespace
}  // namespace velmora
