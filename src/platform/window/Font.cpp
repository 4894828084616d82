/*
 * Bakes one range of glyphs into a single atlas at a fixed size when a font is loaded, then lays
 * out and measures text by scaling those baked values to the size asked for. layout() and
 * measure() walk the text separately, so their handling of line breaks, missing characters and
 * advances must stay the same for the measured box to fit the drawn text.
 */
#include "platform/window/Font.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

// The one place stb_truetype's implementation is compiled; static, so it never meets
// another copy in the program.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace velmora {

namespace {
// Printable ASCII and Latin-1: the game's texts are numbers, English words and prices.
constexpr int kFirstChar = 32;
constexpr int kCharCount = 256 - kFirstChar;
constexpr int kMissing = '?';

// The next code point of a UTF-8 text; a broken sequence yields kMissing for its byte.
char32_t nextCodePoint(std::string_view text, size_t& i) {
  // At least one byte is consumed on every call, which is what ends the callers' loops.
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return kMissing;
  // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F, leaving
  // 3; then 3 << 6 | 0x29 gives 0xE9.
  char32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so it is decoded afresh on the next call.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kMissing;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}
}  // namespace

struct Font::Glyphs {
  std::array<stbtt_packedchar, kCharCount> chars{};
};

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot read the font";
    return nullptr;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  // The empty check comes first because stb_truetype reads the header without knowing the buffer's
  // length.
  if (bytes.empty() || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
      !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    if (error) *error = file.string() + ": not a TrueType font";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font);
  font->glyphs_ = std::make_unique<Glyphs>();
  font->atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // Two pixels of padding keep neighbouring glyphs from bleeding into each other when the atlas is
  // filtered.
  if (!stbtt_PackBegin(&pack, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    if (error) *error = file.string() + ": the glyphs could not be baked";
    return nullptr;
  }
  const bool packed =
      stbtt_PackFontRange(&pack, bytes.data(), 0, kBakedSize, kFirstChar, kCharCount, font->glyphs_->chars.data()) != 0;
  // Ends the packing before the result is looked at, so the context's memory is freed on failure
  // too.
  stbtt_PackEnd(&pack);
  if (!packed) {
    if (error) *error = file.string() + ": the glyphs do not fit the atlas";
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  font->ascent_ = static_cast<float>(ascent) * scale;
  // The descent is normally negative, so subtracting it adds to the height: 800, -200 and 0 make
  // 1000 font units.
  font->lineGap_ = static_cast<float>(ascent - descent + gap) * scale;
  return font;
}

void Font::layout(std::string_view text, float size, std::vector<Quad>& out) const {
  out.clear();
  const float k = size / kBakedSize;
  // Starting one ascent down puts the top of the first line near y = 0. The pen moves in baked
  // pixels; only the finished corners are scaled by k, while the atlas coordinates stay as they
  // are.
  float penX = 0, baseline = ascent_;
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if (cp == '\n') {
      penX = 0;
      baseline += lineGap_;
      continue;
    }
    const int index = cp >= kFirstChar && cp < 256 ? static_cast<int>(cp) - kFirstChar : kMissing - kFirstChar;
    stbtt_aligned_quad q;
    // This also advances penX; the final 0 leaves positions unrounded.
    stbtt_GetPackedQuad(glyphs_->chars.data(), kAtlasSize, kAtlasSize, index, &penX, &baseline, &q, 0);
    out.push_back({q.x0 * k, q.y0 * k, q.x1 * k, q.y1 * k, q.s0, q.t0, q.s1, q.t1});
  }
}

Vec2 Font::measure(std::string_view text, float size) const {
  const float k = size / kBakedSize;
  float widest = 0, penX = 0;
  // A text without a line break is one line, an empty one has no height, and a trailing line break
  // adds a line.
  int lines = text.empty() ? 0 : 1;
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, penX);
      penX = 0;
      ++lines;
      continue;
    }
    const int index = cp >= kFirstChar && cp < 256 ? static_cast<int>(cp) - kFirstChar : kMissing - kFirstChar;
    penX += glyphs_->chars[static_cast<size_t>(index)].xadvance;
  }
  // The last line has no break after it to record its width.
  widest = std::max(widest, penX);
  return {widest * k, static_cast<float>(lines) * lineGap_ * k};
}

}  // namespace velmora
