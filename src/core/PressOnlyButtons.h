#pragma once

#include "core/PressReleaseButtons.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstddef>
#include <functional>

namespace velmora {

class GuiTexture;

// One button that acts on a press: its texture, an optional condition (empty: always)
// and the action.
struct PressButtonRow {
  Ref<GuiTexture> texture{};
  std::function<bool()> condition{};
  std::function<void()> onPress{};
};

// The screens' press-only buttons: in a frame in which the pointer went down, each row
// whose texture's rectangle holds the position acts at once, in the table's order and
// each on its own. No feedback, no release stage. The table is built once and not
// changed by its own actions. It is the press stage of a press-and-release table whose
// rows have neither feedback nor release action.
class PressOnlyButtons {
 public:
  PressOnlyButtons& add(PressButtonRow row);
  size_t size() const { return buttons_.size(); }

  void pressStage(Vec2 position) { buttons_.pressStage(position); }

 private:
  PressReleaseButtons buttons_;
};

}  // namespace velmora
