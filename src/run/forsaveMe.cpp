/*
 * Steps a shared count down to zero by counting updates, not time, so its pace follows the frame
 * rate.
 */
#include "run/forsaveMe.h"

#include "core/ScreenFractions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiText.h"

namespace {
constexpr int kSaveMeFontDivisor = 30;
constexpr int kStart = 100;
constexpr int kFirstStepFrames = 10;
constexpr int kStepFrames = 2;
}  // namespace

int forsaveMe::hidude = 0;

VELMORA_STATIC_RESET(forsaveMe) { forsaveMe::hidude = 0; }

void forsaveMe::start() {
  if (decrease) decrease->fontSize = velmora::screenFontSize(engine().screen(), kSaveMeFontDivisor);
  stopTimer = kFirstStepFrames;
  hidude = kStart;
}

// From 100, the tenth update shows 99 and the twelfth 98; zero comes at update 208.
void forsaveMe::update() {
  stopTimer -= 1;
  if (stopTimer > 0) return;
  // At zero the count and its text stay as they are, though the step timer keeps reloading.
  if (hidude > 0) {
    hidude -= 1;
    if (decrease) decrease->setNumber(hidude);
    engine().log().info("save-me count {}", hidude);
  }
  stopTimer = kStepFrames;
}
