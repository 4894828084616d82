/*
 * Counts down from three seconds in static fields that every instance shares, while each instance
 * keeps its own text and last remainder. A GUI pass advances the elapsed time, derives the rest
 * and writes it to the label; restartCountdown only rewinds the shared values, and the next pass
 * redraws.
 */
#include "run/Timer.h"

#include "core/ScreenFractions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
constexpr float kCountDownSeconds = 3;
constexpr int kTimerFontDivisor = 35;
}  // namespace

float Timer::countDownSeconds = kCountDownSeconds;
float Timer::guiTime = 0;
float Timer::restSeconds = 0;
int Timer::roundedRestSeconds = 0;

VELMORA_STATIC_RESET(Timer) {
  Timer::countDownSeconds = kCountDownSeconds;
  Timer::guiTime = 0;
  Timer::restSeconds = 0;
  Timer::roundedRestSeconds = 0;
}

void Timer::restartCountdown() {
  countDownSeconds = kCountDownSeconds;
  guiTime = 0;
  restSeconds = 0;
}

void Timer::start() {
  if (MyTime) MyTime->fontSize = velmora::screenFontSize(engine().screen(), kTimerFontDivisor);
  engine().log().info("save-me countdown from {}", guiTime);
}

void Timer::onGUI() {
  guiTime += engine().time().deltaTime() * 0.5f;
  restSeconds = countDownSeconds - guiTime;
  // Comparing with the previous remainder logs the crossing once, not on every pass below zero.
  if (restSeconds <= 0 && lastRest_ > 0) engine().log().info("save-me countdown at zero");
  lastRest_ = restSeconds;

  // Rounding up holds 03 until a full second has gone: 2.6 gives 3, while -1.5 gives -1 and shows
  // 01.
  roundedRestSeconds = static_cast<int>(std::ceil(restSeconds));
  displaySeconds = std::abs(roundedRestSeconds % 60);
  displayMinutes = std::abs(roundedRestSeconds / 60);

  // The seconds, two digits at least; written into the existing strings, every pass.
  char digits[12];
  char* at = digits;
  if (displaySeconds < 10) *at++ = '0';
  at = std::to_chars(at, digits + sizeof digits, displaySeconds).ptr;
  text.assign(digits, static_cast<size_t>(at - digits));
  if (MyTime) MyTime->setText(text);
}
