#include "core/PressOnlyButtons.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GuiTexture.h"

namespace velmora {

PressOnlyButtons& PressOnlyButtons::add(PressButtonRow row) {
  if (running_) {
    if (Engine* e = engine()) e->log().error("button table changed by one of its own actions; row not added");
    return *this;
  }
  if (!row.texture)
    if (Engine* e = engine()) e->log().warn("button row {} has no texture and will never act", rows_.size() + 1);
  rows_.push_back(std::move(row));
  return *this;
}

Engine* PressOnlyButtons::engine() const {
  for (const PressButtonRow& r : rows_)
    if (r.texture) return &r.texture->engine();
  return nullptr;
}

void PressOnlyButtons::pressStage(Vec2 position) {
  Engine* e = engine();
  if (!e || !e->input().pointerWentDown()) return;
  running_ = true;
  for (PressButtonRow& row : rows_) {
    // Only a drawn button takes a press; the hit test alone ignores whether it is drawn.
    if (!row.texture || !row.texture->shown() || !row.texture->hitTest(position)) continue;
    if (row.condition && !row.condition()) continue;
    if (row.onPress) row.onPress();
  }
  running_ = false;
}

}  // namespace velmora
