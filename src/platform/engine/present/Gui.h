#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Resources.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;

enum class GuiPass { Layout, Repaint };

// How a control is drawn. A font size of 0 is the skin's own.
struct GuiStyle {
  int fontSize = 0;
  bool bold = false;
  Color textColor{1, 1, 1, 1};
  std::shared_ptr<const Texture> background{};
};

enum class GuiControl : std::uint8_t { Label, Button, RepeatButton, TextField, Slider };

// One control as the last drawing pass drew it.
struct GuiItem {
  GuiControl control = GuiControl::Label;
  Rect rect;  // GUI coordinates
  std::string text;
  float value = 0;  // sliders
  int fontSize = 0;
  bool bold = false;
  Color textColor;
  const Texture* background = nullptr;
  bool pressed = false;  // the pointer went down on it and is still held
};

// The immediate GUI: components draw controls in onGUI, which the frame loop runs
// twice per frame, a layout pass and a drawing (repaint) pass. Rectangles are in GUI
// coordinates: pixels from the top left of the screen, y downwards.
//
// Controls are known by their order in the pass. A press goes to the first control
// under the pointer; `button` reports a click once, in the layout pass of the frame in
// which the pointer went up inside the button it went down on, and `repeatButton`
// reports true in every pass while the pointer that went down on it is held inside it.
// Text fields take the text typed (see typeText) while they have the focus, which a
// press inside gives them.
class Gui {
 public:
  explicit Gui(Engine& engine);

  // Called by the frame loop around each pass.
  void beginPass(GuiPass pass);
  void endPass();
  GuiPass pass() const { return pass_; }

  void label(const Rect& rect, std::string_view text, const GuiStyle& style = {});
  bool button(const Rect& rect, std::string_view text, const GuiStyle& style = {});
  bool repeatButton(const Rect& rect, std::string_view text, const GuiStyle& style = {});
  // Edits `text` in place; true in the pass in which it changed.
  bool textField(const Rect& rect, std::string& text, const GuiStyle& style = {});
  // The value, dragged by a pointer that went down on the slider; kept within the range.
  float horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue);

  // Keyboard text for the focused text field, applied in the next layout pass; '\b'
  // removes the last character. Text typed with no field focused is dropped.
  void typeText(std::string_view text);

  // The pointer (pixels from the bottom left) in GUI coordinates.
  Vec2 pointerInGui() const;
  Vec2 toGui(Vec2 screenPoint) const;

  // What the last drawing pass drew, in drawing order.
  std::span<const GuiItem> drawn() const { return {items_.data(), drawnCount_}; }
  const GuiItem* findDrawn(std::string_view text) const;

 private:
  // Pointer handling shared by the clickable controls; returns the control's id.
  int takeControl(bool inside);
  GuiItem& record(GuiControl control, const Rect& rect, std::string_view text, const GuiStyle& style);

  Engine& engine_;
  GuiPass pass_ = GuiPass::Layout;
  int nextId_ = 0;
  int hot_ = 0;    // the control the held pointer went down on
  int focus_ = 0;  // the text field that takes typed text
  bool pressTaken_ = false;
  std::string typed_;
  bool typedPending_ = false;
  std::vector<GuiItem> items_;
  size_t drawnCount_ = 0;
  size_t drawing_ = 0;
};

}  // namespace velmora
