#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace velmora {

class Engine;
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
// changed by its own actions.
class PressOnlyButtons {
 public:
  PressOnlyButtons& add(PressButtonRow row);
  size_t size() const { return rows_.size(); }

  void pressStage(Vec2 position);

 private:
  Engine* engine() const;

  std::vector<PressButtonRow> rows_;
  bool running_ = false;
};

}  // namespace velmora
