/*
 * Checks the PNG encoder, the PNG file writer and the image decoder against each other and against
 * bad input. Textures made by gradient() go through encodePng or writePng and come back through
 * decodeImage, so size and pixels are compared without stored image files. The failure tests
 * expect an empty or false result and, where a string is passed for it, a reason.
 */
#include "NetTestSupport.h"
#include "platform/net/ImageCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::gradient;
using testing::TempDir;

// 2^30 is far above the few dozen pixels used here, so the size limit never decides the outcome of
// a test that is about something else.
constexpr std::uint64_t kAnySize = std::uint64_t{1} << 30;

TEST(ImageCodecTest, PngRoundTripKeepsSizeAndPixels) {
  const Texture original = gradient(5, 3);
  std::string error;
  const std::vector<std::uint8_t> png = encodePng(original, &error);
  ASSERT_FALSE(png.empty()) << error;
  // The PNG signature has its letters from index 1 on; byte 0 is not text.
  EXPECT_EQ(png[1], 'P');
  const auto decoded = decodeImage(png, "back", kAnySize);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->name, "back");
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->rgba, original.rgba);  // top row first both ways
}

TEST(ImageCodecTest, WritesAPngFileThatDecodes) {
  TempDir dir;
  const auto path = dir.path() / "capture.png";
  ASSERT_TRUE(writePng(gradient(4, 2), path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto decoded = decodeImage(bytes, "file", kAnySize);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 4);
  EXPECT_EQ(decoded->height, 2);
}

TEST(ImageCodecTest, WriteToAnUnwritablePlaceSaysWhere) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(writePng(gradient(1, 1), dir.path() / "no-such-folder" / "x.png", &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

TEST(ImageCodecTest, RefusesTexturesWithoutMatchingPixels) {
  Texture placeholder;  // a named placeholder carries no pixels
  placeholder.name = "placeholder";
  placeholder.width = 256;
  placeholder.height = 256;
  Texture shortBuffer = gradient(2, 2);
  // Leaves 15 bytes where 2 x 2 pixels of 4 bytes need 16.
  shortBuffer.rgba.pop_back();
  for (const Texture* t : {&placeholder, &shortBuffer}) {
    std::string error;
    EXPECT_TRUE(encodePng(*t, &error).empty());
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageCodecTest, NonImagesAndTruncatedImagesDoNotDecode) {
  const std::string text = "<doc/>";
  const std::vector<std::uint8_t> notImage(text.begin(), text.end());
  std::vector<std::uint8_t> truncated = encodePng(gradient(8, 8));
  // The front half still begins with the PNG signature, so unlike the plain text this input looks
  // like an image until its data ends.
  truncated.resize(truncated.size() / 2);
  for (const auto& bytes : {std::vector<std::uint8_t>{}, notImage, truncated}) {
    std::string reason;
    EXPECT_FALSE(decodeImage(bytes, "x", kAnySize, &reason));
    EXPECT_FALSE(reason.empty());
  }
}

TEST(ImageCodecTest, RefusesImagesAboveThePixelLimitFromTheirHeader) {
  const std::vector<std::uint8_t> png = encodePng(gradient(10, 10));
  std::string reason;
  // 10 x 10 is 100 pixels, so 99 refuses and 100 accepts: the limit is inclusive and counts
  // pixels, not the 400 bytes of RGBA.
  EXPECT_FALSE(decodeImage(png, "big", 99, &reason));
  EXPECT_NE(reason.find("10 x 10"), std::string::npos) << reason;
  EXPECT_TRUE(decodeImage(png, "fits", 100));
}

}  // namespace
}  // namespace velmora
