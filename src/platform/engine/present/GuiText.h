#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A text in screen space, anchored at the transform's position (x, y as fractions of
// the screen from the bottom left). Screens rewrite their labels every frame, so
// setting the text it already shows costs nothing and a number is written into the
// existing string.
class GuiText : public Component {
 public:
  int fontSize = 0;  // 0: the font's own size
  bool bold = false;
  Color color{1, 1, 1, 1};

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  // The number in decimal.
  void setNumber(long long value);
  // Room for texts up to this long, so later ones never grow the string.
  void reserve(std::size_t length) { text_.reserve(length); }

  Vec2 anchor() const;

 private:
  std::string text_;
};

}  // namespace velmora
