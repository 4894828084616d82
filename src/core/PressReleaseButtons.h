#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;
class GuiTexture;

// How a button answers a press: a click sound (or none) and a shrink of its scale
// offset, undone after every release.
struct PressFeedback {
  static constexpr Vec2 kScale{-0.02f, -0.03f};
  static constexpr Vec2 kLargeScale{-0.05f, -0.08f};  // the menu's large play button

  std::optional<int> clickSound{};
  Vec2 scale = kScale;
};

// One button of a screen: its texture, the condition that lets it act (usually that its
// board is up; empty: always), what it does on a press and on a release, and its press
// feedback, if any.
struct ButtonRow {
  Ref<GuiTexture> texture{};
  std::function<bool()> condition{};
  std::function<void()> onPress{};
  std::function<void()> onRelease{};
  std::optional<PressFeedback> feedback{};
};

// The screens' press-and-release buttons. The screen calls both stages from its frame
// step with the pointer position (in its own order); the stages are not linked, so a
// release inside a button acts wherever the press began, and a press that ends outside
// only shows and undoes the feedback. Every row is tested on its own, in the table's
// order, against the texture's rectangle as placed and sized, and only while the texture
// is drawn; overlapping buttons both act. The table is built once and not changed by its own actions.
class PressReleaseButtons {
 public:
  static constexpr float kFeedbackTime = 0.1f;
  static constexpr std::string_view kFeedbackEase = "easeOutQuint";
  // Plays one of the game's click sounds; the screen plugs in its sound player.
  using ClickSound = std::function<void(int sound)>;

  void setClickSound(ClickSound play) { clickSound_ = std::move(play); }
  PressReleaseButtons& add(ButtonRow row);
  size_t size() const { return rows_.size(); }
  const ButtonRow& row(size_t index) const { return rows_.at(index); }

  // Only in a frame in which the pointer went down: each row hit whose condition holds
  // gives its feedback (click sound, then a scale tween to the feedback offset over
  // 0.1 s, no delay, "easeOutQuint"), then its press action.
  void pressStage(Vec2 position);
  // Only in a frame in which the pointer went up: each row hit whose condition holds
  // acts; then every row with feedback tweens its scale offset back to (0, 0).
  void releaseStage(Vec2 position);

 private:
  Engine* engine() const;
  bool hit(const ButtonRow& row, Vec2 position) const;
  static void tweenScale(GuiTexture& texture, Vec2 scale);
  static void undoFeedback(GuiTexture& texture);

  std::vector<ButtonRow> rows_;
  ClickSound clickSound_;
  bool running_ = false;
};

}  // namespace velmora
