#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <string>

namespace velmora {
class GuiText;
}

// The save-me board's countdown, "03" down to "00". It runs in the immediate GUI at half
// the frame time per pass, which with the GUI's two passes a frame follows real time.
// Past zero it shows the seconds without their sign and counts up again: the board stays
// until one of its buttons is pressed.
class Timer : public velmora::GameComponent {
 public:
  // Shared by every countdown; the run-end steps restart them.
  static float countDownSeconds;
  static float guiTime;
  static float restSeconds;
  static int roundedRestSeconds;

  static void restartCountdown();

  velmora::Ref<velmora::GuiText> MyTime;
  int displaySeconds = 0;
  int displayMinutes = 0;
  std::string text;

  void start() override;
  void onGUI() override;

 private:
  float lastRest_ = 0;
};
