/*
 * Hands each row, its texture and callbacks moved, to the press-and-release table, which does the
 * hit testing and the acting.
 */
#include "core/PressOnlyButtons.h"

#include <utility>

namespace velmora {

PressOnlyButtons& PressOnlyButtons::add(PressButtonRow row) {
  buttons_.add(
      {.texture = std::move(row.texture), .condition = std::move(row.condition), .onPress = std::move(row.onPress)});
  return *this;
}

}  // namespace velmora
