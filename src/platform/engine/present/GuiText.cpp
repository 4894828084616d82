/*
 * Updates a label's string only when it differs, formatting numbers in a stack buffer first.
 */
#include "platform/engine/present/GuiText.h"

#include "platform/engine/objects/Transform.h"

#include <charconv>

namespace velmora {

void GuiText::setText(std::string_view text) {
  if (text_ != text) text_.assign(text);
}

void GuiText::setNumber(long long value) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;  // 24 characters hold any long long
  // to_chars writes no terminating null, so the length must come from `end`.
  setText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

Vec2 GuiText::anchor() const {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

}  // namespace velmora
