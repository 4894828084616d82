/*
 * Starts all of the board's entrance tweens together and leaves their order to the delays: the
 * slide first, the fade 0.1 s later, then buttons and texts. Nothing is tracked afterwards; the
 * last tweens end about 1.3 s after start.
 */
#include "run/TryAgainTween.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/present/TweenService.h"

namespace {
constexpr std::string_view kEase = "easeOutQuint";
constexpr float kTime = 1;
constexpr float kButtonsY = 0.05f;
constexpr float kBoardX = 0.2f;
constexpr float kTextsX = 0.57f;
constexpr float kBoardAlpha = 0.5f;
}  // namespace

void TryAgainTween::start() {
  velmora::TweenService& tweens = engine().tweens();
  // Within the root: a board put aside by moving its root stays aside while it comes in.
  auto move = [&](velmora::SceneObject* o, velmora::TweenArgs args, float delay) {
    // An unassigned reference is skipped, so a board with fewer parts can use the same code.
    if (!o) return;
    args.set("time", kTime).set("delay", delay).set("easetype", kEase).set("islocal", true);
    tweens.moveTo(*o, args);
  };
  move(Btn1.get(), {{"y", kButtonsY}}, 0.2f);
  move(Btn2.get(), {{"y", kButtonsY}}, 0.2f);
  move(Btn3.get(), {{"y", kButtonsY}}, 0.3f);
  move(Board.get(), {{"x", kBoardX}}, 0);
  move(Text1.get(), {{"x", kTextsX}, {"y", 0.57f}}, 0.3f);
  move(Text2.get(), {{"x", kTextsX}, {"y", 0.36f}}, 0.3f);
  move(Text3.get(), {{"x", kTextsX}, {"y", 0.47f}}, 0.3f);
  // A second tween on the board, overlapping its slide.
  if (Board) tweens.fadeTo(*Board, {{"alpha", kBoardAlpha}, {"time", kTime}, {"delay", 0.1f}, {"easetype", kEase}});
}
