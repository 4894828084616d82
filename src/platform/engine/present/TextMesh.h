#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"

#include <string>
#include <string_view>

namespace velmora {

// A text drawn in the 3D world at its transform (a caption on a spinning object).
class TextMesh : public Component {
 public:
  int fontSize = 0;
  Color color{1, 1, 1, 1};

  const std::string& text() const { return text_; }
  void setText(std::string_view text) {
    if (text_ != text) text_.assign(text);
  }
  void appendText(std::string_view more) { text_.append(more); }

 private:
  std::string text_;
};

}  // namespace velmora
