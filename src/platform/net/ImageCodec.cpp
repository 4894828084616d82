/*
 * Converts between compressed image bytes and rgba textures, working on memory buffers through
 * stb. decodeImage() reads the header, checks the size and only then decodes the pixels.
 * encodePng() gathers stb's output in a vector through appendBytes(), and writePng() puts that
 * vector into a file. Failure shows as an empty result or false, with a text for callers that
 * passed a string.
 */
#include "platform/net/ImageCodec.h"

#include <fstream>
#include <limits>

// The one place stb's implementations are compiled. Static, so they can never clash with
// another copy linked into the program; only the formats the game meets are built in.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace velmora {

namespace {
constexpr int kChannels = 4;

void setText(std::string* target, std::string text) {
  if (target) *target = std::move(text);
}

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Appends rather than assigns, so the result is right however many pieces the encoder hands
  // over.
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::optional<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string name, std::uint64_t maxPixels,
                                   std::string* reason) {
  // stb takes the length as an int, so a larger size must be refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    setText(reason, bytes.empty() ? "empty body" : "body too large to decode");
    return std::nullopt;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    setText(reason, stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    return std::nullopt;
  }
  // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which would wrap to 0 in 32 bits and pass
  // the limit.
  if (width <= 0 || height <= 0 || static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels) {
    setText(reason, "image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");
    return std::nullopt;
  }
  // Asking for kChannels makes stb expand every image to four bytes a pixel; `channels` receives
  // the file's own count and is not used after this.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kChannels);
  if (!pixels) {
    setText(reason, stbi_failure_reason() ? stbi_failure_reason() : "corrupt image");
    return std::nullopt;
  }
  Texture t;
  t.name = std::move(name);
  t.width = width;
  t.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels;
  t.rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return t;
}

std::vector<std::uint8_t> encodePng(const Texture& texture, std::string* error) {
  std::vector<std::uint8_t> out;
  // The row stride is passed to stb as an int, so width * 4 must fit in one.
  if (texture.width <= 0 || texture.height <= 0 || texture.width > std::numeric_limits<int>::max() / kChannels) {
    setText(error, "texture '" + texture.name + "' has no pixels to encode");
    return out;
  }
  const std::size_t expected =
      static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * kChannels;
  // stb gets no buffer length and trusts the dimensions, so a short buffer would be read past its
  // end. A 2 x 2 texture needs exactly 16 bytes.
  if (texture.rgba.size() != expected) {
    setText(error, "texture '" + texture.name + "' holds " + std::to_string(texture.rgba.size()) +
                       " bytes of pixels, its size needs " + std::to_string(expected));
    return out;
  }
  const int stride = texture.width * kChannels;
  if (!stbi_write_png_to_func(appendBytes, &out, texture.width, texture.height, kChannels, texture.rgba.data(),
                              stride)) {
    // Drops partial output, since writePng() takes an empty vector as the sign of failure.
    out.clear();
    setText(error, "PNG encoding of texture '" + texture.name + "' failed");
  }
  return out;
}

bool writePng(const Texture& texture, const std::filesystem::path& path, std::string* error) {
  // Encoding comes before the file is opened, so a texture that cannot be encoded leaves an
  // existing file untouched.
  const std::vector<std::uint8_t> png = encodePng(texture, error);
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so a write that fails only then is still seen by the check
  // below.
  if (file) file.close();
  if (!file) {
    setText(error, "cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace velmora
