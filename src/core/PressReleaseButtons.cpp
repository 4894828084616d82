#include "core/PressReleaseButtons.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"

namespace velmora {

PressReleaseButtons& PressReleaseButtons::add(ButtonRow row) {
  if (running_) {
    // An action adding rows would move the table under the loop that runs it.
    if (Engine* e = engine()) e->log().error("button table changed by one of its own actions; row not added");
    return *this;
  }
  if (!row.texture)
    if (Engine* e = engine()) e->log().warn("button row {} has no texture and will never act", rows_.size() + 1);
  rows_.push_back(std::move(row));
  return *this;
}

// The table needs no engine of its own: its textures know theirs.
Engine* PressReleaseButtons::engine() const {
  for (const ButtonRow& r : rows_)
    if (r.texture) return &r.texture->engine();
  return nullptr;
}

// The texture's hit test ignores whether it is drawn; a button the screen has hidden (a
// bought horse's tag, the pause button under the run-end boards) must not act where it is
// no longer seen.
bool PressReleaseButtons::hit(const ButtonRow& row, Vec2 position) const {
  return row.texture && row.texture->shown() && row.texture->hitTest(position) && (!row.condition || row.condition());
}

// A hidden button gets its pressed look back at once: a tween of a hidden object waits for
// it to come back, and there would be one more waiting with every touch.
void PressReleaseButtons::undoFeedback(GuiTexture& texture) {
  if (texture.shown()) {
    tweenScale(texture, {0, 0});
    return;
  }
  texture.engine().tweens().stop(texture.sceneObject());
  Transform& t = texture.transform();
  if (const Vec3 s = t.localScale(); s.x != 0 || s.y != 0) t.setLocalScale({0, 0, s.z});
}

void PressReleaseButtons::tweenScale(GuiTexture& texture, Vec2 scale) {
  texture.engine().tweens().scaleTo(
      texture, {{"x", scale.x}, {"y", scale.y}, {"time", kFeedbackTime}, {"delay", 0.0f}, {"easetype", kFeedbackEase}});
}

void PressReleaseButtons::pressStage(Vec2 position) {
  Engine* e = engine();
  if (!e || !e->input().pointerWentDown()) return;
  running_ = true;
  for (ButtonRow& row : rows_) {
    if (!hit(row, position)) continue;
    if (row.feedback) {
      if (row.feedback->clickSound && clickSound_) clickSound_(*row.feedback->clickSound);
      // The sound may have cost the texture (a scene change does not, but be safe).
      if (row.texture) tweenScale(*row.texture, row.feedback->scale);
    }
    if (row.onPress) row.onPress();
  }
  running_ = false;
}

void PressReleaseButtons::releaseStage(Vec2 position) {
  Engine* e = engine();
  if (!e || !e->input().pointerWentUp()) return;
  running_ = true;
  for (ButtonRow& row : rows_)
    if (hit(row, position) && row.onRelease) row.onRelease();
  for (ButtonRow& row : rows_)
    if (row.feedback && row.texture) undoFeedback(*row.texture);
  running_ = false;
}

}  // namespace velmora
