/*
 * Shows the run's coin count: start() publishes the component through both static references and
 * scales the font to the screen, then update() rewrites the label from Coins each frame.
 */
#include "run/Gui_PlayArea.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiText.h"

#include <charconv>
#include <cstring>
#include <string_view>

velmora::Ref<Gui_PlayArea> Gui_PlayArea::mee;
velmora::Ref<Gui_PlayArea> Gui_PlayArea::gui;
bool Gui_PlayArea::gamePause = false;

VELMORA_STATIC_RESET(Gui_PlayArea) {
  Gui_PlayArea::mee = nullptr;
  Gui_PlayArea::gui = nullptr;
  Gui_PlayArea::gamePause = false;
}

namespace {
constexpr std::string_view kCoinsLabel = "Coins : ";
constexpr int kCoinsFontDivisor = 65;
}  // namespace

void Gui_PlayArea::start() {
  mee = this;
  gui = this;
  // A screen 1300 wide gives a font size of 20.
  if (coinsTxt) coinsTxt->fontSize = engine().screen().width() / kCoinsFontDivisor;
}

void Gui_PlayArea::update() {
  if (!coinsTxt) return;
  // Written into a buffer on the stack: the label changes every frame of the run.
  char text[kCoinsLabel.size() + 12];
  std::memcpy(text, kCoinsLabel.data(), kCoinsLabel.size());
  char* const digits = text + kCoinsLabel.size();
  const auto [end, ec] = std::to_chars(digits, text + sizeof text, Coins);
  (void)ec;  // 12 characters hold any int
  // The buffer has no terminating zero, so the length comes from where to_chars stopped.
  coinsTxt->setText(std::string_view(text, static_cast<size_t>(end - text)));
}
