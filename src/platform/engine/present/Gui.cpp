/*
 * Runs immediate-mode controls over two passes per frame and keeps what little state must outlive
 * a call. Layout resolves presses, clicks and typed text; Repaint fills the list of drawn items.
 * Controls get ids by call order, and `hot_` and `focus_` hold such ids between passes and frames,
 * so code that adds or drops a control in mid-press shifts the ids after it. beginPass() and
 * endPass() must bracket each pass, since they reset the counters and retire used input.
 */
#include "platform/engine/present/Gui.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace velmora {

Gui::Gui(Engine& engine) : engine_(engine) {
  items_.reserve(32);
  typed_.reserve(32);
}

void Gui::beginPass(GuiPass pass) {
  pass_ = pass;
  nextId_ = 0;
  if (pass == GuiPass::Layout) {
    pressTaken_ = false;
    typedPending_ = !typed_.empty();
  } else {
    drawing_ = 0;
  }
}

void Gui::endPass() {
  const Input& in = engine_.input();
  if (pass_ == GuiPass::Layout) {
    // A press that no control took landed on empty space, so it drops the focus too.
    if (in.pointerWentDown() && !pressTaken_) {
      hot_ = 0;
      focus_ = 0;
    }
    // The release ends the press; the drawing pass of the same frame sees no hot control.
    if (in.pointerWentUp()) hot_ = 0;
    typed_.clear();
    typedPending_ = false;
  } else {
    drawnCount_ = drawing_;
  }
}

Vec2 Gui::toGui(Vec2 p) const { return {p.x, static_cast<float>(engine_.screen().height()) - p.y}; }

Vec2 Gui::pointerInGui() const { return toGui(engine_.input().pointerPosition()); }

int Gui::takeControl(bool inside) {
  // Counting before use keeps 0 free to mean no control. Labels take no id.
  const int id = ++nextId_;
  if (pass_ == GuiPass::Layout && !pressTaken_ && inside && engine_.input().pointerWentDown()) {
    pressTaken_ = true;
    hot_ = id;
    // Any press clears the focus; a text field that took it claims it back right after this call.
    focus_ = 0;
  }
  return id;
}

GuiItem& Gui::record(GuiControl control, const Rect& rect, std::string_view text, const GuiStyle& style) {
  // Slots are reused from pass to pass so their strings keep their capacity; the list grows only
  // when a pass draws more than before.
  if (drawing_ == items_.size()) items_.emplace_back();
  GuiItem& item = items_[drawing_++];
  item.control = control;
  item.rect = rect;
  if (item.text != text) item.text.assign(text);
  item.value = 0;
  item.fontSize = style.fontSize;
  item.bold = style.bold;
  item.textColor = style.textColor;
  item.background = style.background.get();
  item.pressed = false;
  return item;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  if (pass_ == GuiPass::Repaint) record(GuiControl::Label, rect, text, style);
}

bool Gui::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
  const Input& in = engine_.input();
  const bool inside = rect.contains(pointerInGui());
  const int id = takeControl(inside);
  bool clicked = false;
  if (pass_ == GuiPass::Layout) {
    // `hot_` still holds the id here because endPass() clears it only after the controls have run.
    clicked = in.pointerWentUp() && hot_ == id && inside;
  } else {
    record(GuiControl::Button, rect, text, style).pressed = hot_ == id && in.pointerHeld();
  }
  return clicked;
}

bool Gui::repeatButton(const Rect& rect, std::string_view text, const GuiStyle& style) {
  const Input& in = engine_.input();
  const bool inside = rect.contains(pointerInGui());
  const int id = takeControl(inside);
  const bool held = hot_ == id && in.pointerHeld() && inside;
  if (pass_ == GuiPass::Repaint) record(GuiControl::RepeatButton, rect, text, style).pressed = held;
  return held;
}

bool Gui::textField(const Rect& rect, std::string& text, const GuiStyle& style) {
  const bool inside = rect.contains(pointerInGui());
  const int id = takeControl(inside);
  bool changed = false;
  if (pass_ == GuiPass::Layout) {
    if (hot_ == id && engine_.input().pointerWentDown()) focus_ = id;
    if (focus_ == id && typedPending_) {
      for (char c : typed_) {
        if (c == '\b') {
          if (!text.empty()) text.pop_back();
        } else {
          text.push_back(c);
        }
      }
      // The first focused field consumes the text, so a later one cannot apply it again.
      typedPending_ = false;
      changed = !typed_.empty();
    }
  } else {
    record(GuiControl::TextField, rect, text, style).pressed = focus_ == id;
  }
  return changed;
}

float Gui::horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue) {
  const Input& in = engine_.input();
  const Vec2 p = pointerInGui();
  const int id = takeControl(rect.contains(p));
  const float lo = std::min(leftValue, rightValue);
  const float hi = std::max(leftValue, rightValue);
  if (hot_ == id && in.pointerHeld() && rect.width > 0) {
    // The drag continues outside the slider and sticks at its ends. With x = 100, width 200 and
    // the pointer at 150, t is 0.25; a reversed range of 10 to 0 then gives 7.5.
    const float t = std::clamp((p.x - rect.x) / rect.width, 0.0f, 1.0f);
    value = leftValue + (rightValue - leftValue) * t;
  }
  // This must precede the clamp, which would let NaN through.
  if (value != value) value = lo;  // not a number
  value = std::clamp(value, lo, hi);
  if (pass_ == GuiPass::Repaint) {
    GuiItem& item = record(GuiControl::Slider, rect, {}, GuiStyle{});
    item.value = value;
    item.pressed = hot_ == id && in.pointerHeld();
  }
  return value;
}

void Gui::typeText(std::string_view text) { typed_.append(text); }

const GuiItem* Gui::findDrawn(std::string_view text) const {
  // The first match in drawing order wins; the pointer refers to a slot that the next drawing pass
  // overwrites.
  for (const GuiItem& item : drawn())
    if (item.text == text) return &item;
  return nullptr;
}

}  // namespace velmora
