#pragma once

#include "platform/engine/base/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A TrueType font baked once into an alpha atlas, for the GUI's texts at any size: the
// glyphs are baked large and scaled down when drawn. Measuring needs no graphics, so the
// scene dump lays texts out exactly as the window draws them.
class Font {
 public:
  // The size the glyphs are baked at, in pixels; texts are drawn scaled from it.
  static constexpr float kBakedSize = 64;
  static constexpr int kAtlasSize = 1024;

  // Nothing, and `error` set, when the file is missing or is no font.
  static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string* error = nullptr);
  ~Font();

  // One glyph quad: where it goes relative to the pen (pixels, y down from the baseline)
  // and where it lies in the atlas (0 to 1).
  struct Quad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
  };

  // The quads of a text drawn at `size` pixels with its first line's top at y = 0 (y grows
  // downwards, lines `lineHeight` apart); UTF-8, glyphs the font lacks show as '?'.
  void layout(std::string_view text, float size, std::vector<Quad>& out) const;
  // Width of the widest line and height of all lines, in pixels.
  Vec2 measure(std::string_view text, float size) const;
  float lineHeight(float size) const { return lineGap_ * size / kBakedSize; }

  // The atlas: kAtlasSize x kAtlasSize coverage values, top row first.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }

 private:
  Font() = default;
  struct Glyphs;

  std::unique_ptr<Glyphs> glyphs_;
  std::vector<std::uint8_t> atlas_;
  float ascent_ = 0;   // at the baked size
  float lineGap_ = 0;  // baseline to baseline at the baked size
};

// The desktop's sans-serif font files (the fonts-dejavu-core package).
inline constexpr std::string_view kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace velmora
