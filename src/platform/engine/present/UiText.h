/*
 * Holds the string, size and colour of a canvas text; the string changes only through setText,
 * which skips the assignment when nothing differs.
 */
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"

#include <string>
#include <string_view>

namespace velmora {

// A text of the canvas UI.
class UiText : public Component {
 public:
  int fontSize = 14;
  Color color{0.2f, 0.2f, 0.2f, 1};

  const std::string& text() const { return text_; }
  void setText(std::string_view text) {
    if (text_ != text) text_.assign(text);
  }

 private:
  std::string text_;
};

}  // namespace velmora
