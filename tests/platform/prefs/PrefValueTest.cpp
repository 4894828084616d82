/*
 * Pins down how preference values turn into bytes, type names and readable text. The encoders fill
 * a buffer the caller owns, and the decoders hand back a value or nothing, so the tests compare
 * exact bytes, decode them again, and feed in broken blobs that must yield nothing.
 */
#include "platform/prefs/PrefValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(PrefValue, IntArrayBlobIsLittleEndianFourBytesEach) {
  Bytes out;
  // In two's complement -2 is 0xFFFFFFFE, so its lowest byte, FE, comes first.
  encodeIntArray(std::vector<std::int32_t>{1, -2}, out);
  EXPECT_EQ(out, (Bytes{0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(PrefValue, TextArrayBlobIsLengthThenBytes) {
  Bytes out;
  encodeTextArray(std::vector<std::string>{"ab", ""}, out);
  EXPECT_EQ(out, (Bytes{0x02, 0x00, 0x00, 0x00, 'a', 'b', 0x00, 0x00, 0x00, 0x00}));
}

TEST(PrefValue, ArraysSurviveEncodingExactly) {
  const std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  const std::vector<std::string> texts = {"", "1", std::string("a\0b", 3), "\xFF\xFE not utf-8", "\xC3\xA9t\xC3\xA9"};
  // One buffer serves several encodings without being cleared in between, so an encoder has to
  // replace the old contents; encoding an empty list must leave it empty.
  Bytes buf;
  encodeIntArray(ints, buf);
  EXPECT_EQ(decodeIntArray(buf), ints);
  encodeTextArray(texts, buf);
  EXPECT_EQ(decodeTextArray(buf), texts);
  encodeIntArray({}, buf);
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(decodeIntArray(buf), std::vector<std::int32_t>{});
  EXPECT_EQ(decodeTextArray(buf), std::vector<std::string>{});
}

TEST(PrefValue, MalformedBlobsAreRejected) {
  EXPECT_FALSE(decodeIntArray(Bytes{1, 2, 3}));
  EXPECT_FALSE(decodeTextArray(Bytes{5, 0, 0, 0, 'a', 'b'}));  // says 5 bytes, has 2
  EXPECT_FALSE(decodeTextArray(Bytes{1, 0, 0}));               // a cut length
  // The length reads as 4294967295 with nothing after it. Adding the 4 length bytes to it in 32
  // bits would wrap to 3 and slip past a bounds check.
  EXPECT_FALSE(decodeTextArray(Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(PrefValue, TypeNamesRoundTrip) {
  for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::Text, PrefType::IntArray, PrefType::TextArray})
    EXPECT_EQ(prefTypeFromName(prefTypeName(t)), t);
  EXPECT_EQ(prefTypeName(PrefValue(std::vector<std::string>{})), "text[]");
  // Type names are matched with their case.
  EXPECT_FALSE(prefTypeFromName("Int"));
}

TEST(PrefValue, TextFormForPeople) {
  struct Case {
    PrefValue value;
    std::string text;
  };
  const Case cases[] = {
      {std::int32_t{-42}, "-42"},
      {0.1f, "0.1"},
      {1e-7f, "1e-07"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::string("true"), "true"},
      {std::vector<std::int32_t>{1, 2, 3}, "[1, 2, 3]"},
      {std::vector<std::int32_t>{}, "[]"},
      {std::vector<std::string>{"a\"b", "c\\d", std::string("\x01\n", 2)}, R"(["a\"b", "c\\d", "\u0001\n"])"},
  };
  for (const Case& c : cases) EXPECT_EQ(prefValueToText(c.value), c.text);
}

}  // namespace
}  // namespace velmora
