/*
 * Pins down the percent-encoding of single values and the building of query strings from pairs. A
 * table runs percentEncode over unreserved, reserved, control and non-ASCII bytes; the buildQuery
 * tests then show that names and values are both encoded while the joining = and & stay bare.
 */
#include "platform/net/PercentEncoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

struct EncodeCase {
  std::string input;
  std::string expected;
};

// Prints the input in escaped form, so a failing case with a line break or NUL byte stays
// readable.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.input); }

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, EncodesAllButUnreserved) { EXPECT_EQ(percentEncode(GetParam().input), GetParam().expected); }

// Encoding works byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9, and a lone FF, which is
// not valid UTF-8, still becomes %FF. The length 3 keeps the NUL and the b in the string, which
// would otherwise end after the a.
INSTANTIATE_TEST_SUITE_P(Values, PercentEncodeTest,
                         ::testing::Values(EncodeCase{"", ""}, EncodeCase{"AZaz09-._~", "AZaz09-._~"},
                                           EncodeCase{"com.example.app", "com.example.app"}, EncodeCase{"a b", "a%20b"},
                                           EncodeCase{"a+b", "a%2Bb"},
                                           // Characters that would end the value or start another parameter.
                                           EncodeCase{"x&to=evil", "x%26to%3Devil"},
                                           EncodeCase{"a#b?c/d", "a%23b%3Fc%2Fd"}, EncodeCase{"100%", "100%25"},
                                           EncodeCase{"\r\n", "%0D%0A"}, EncodeCase{std::string("a\0b", 3), "a%00b"},
                                           EncodeCase{"\xC3\xA9", "%C3%A9"}, EncodeCase{"\xFF", "%FF"}));

TEST(BuildQueryTest, JoinsEncodedPairsInOrder) {
  EXPECT_EQ(buildQuery({}), "");
  EXPECT_EQ(buildQuery({{"id", "com.x"}}), "id=com.x");
  EXPECT_EQ(buildQuery({{"from", "com.a"}, {"to", "com.b&x=1"}, {"type", "banner tap"}}),
            "from=com.a&to=com.b%26x%3D1&type=banner%20tap");
  // An empty value keeps its = sign, and a name is encoded just like a value.
  EXPECT_EQ(buildQuery({{"empty", ""}, {"k y", "v"}}), "empty=&k%20y=v");
}

TEST(BuildQueryTest, TakesAListBuiltAtRunTime) {
  std::vector<std::string> values{"1", "P-0-0", "x y"};
  std::vector<QueryParam> params{{"v", values[0]}, {"tid", values[1]}, {"cd", values[2]}};
  EXPECT_EQ(buildQuery(params), "v=1&tid=P-0-0&cd=x%20y");
}

}  // namespace
}  // namespace velmora
