// The first run's tutorial: the upward-swipe hint three times, the sideways hint twice,
// then the final hint with the OK button, chained by tween completions. The runner is
// held still while its controls are off, so a first-time player cannot ride into the
// first hazards while reading the hints.
#include "run/LoopTrackCs.h"

#include "core/GameEnums.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

namespace {
constexpr std::string_view kFadeEase = "easeincubic";
constexpr float kAnimatorOffDelay = 1.8f;
constexpr float kShowAdDelay = 0.7f;
}  // namespace

PlyerMStright* LoopTrackCs::runnerController() const {
  if (playerObj)
    if (auto* runner = playerObj->getComponent<PlyerMStright>()) return runner;
  return PlyerMStright::mee.get();
}

void LoopTrackCs::showRunButtons(bool shown) {
  showPauseButton(shown);
  if (camview) camview->setEnabled(shown);
  if (camtopview) camtopview->setEnabled(shown);
}

void LoopTrackCs::setRiderAnimator(bool enabled) {
  if (!Aj) return;
  if (auto* animator = Aj->sceneObject().getComponent<velmora::Animator>()) animator->setEnabled(enabled);
}

void LoopTrackCs::fadeHint(velmora::GuiTexture* hint, float alpha, float time, float delay) {
  if (!hint) return;
  engine().tweens().fadeTo(*hint, {{"alpha", alpha}, {"time", time}, {"delay", delay}, {"easetype", kFadeEase}});
}

// Moves keep the tween service's own ease; the next step comes back to this component.
void LoopTrackCs::moveHint(velmora::GuiTexture* hint, std::string_view axis, float to, float time, float delay,
                           std::string_view then) {
  if (!hint) return;
  engine().tweens().moveTo(
      *hint, {{axis, to}, {"time", time}, {"delay", delay}, {"oncomplete", then}, {"oncompletetarget", sceneObject()}});
}

void LoopTrackCs::PlayerDisable() {
  engine().log().info("tutorial: controls off");
  showRunButtons(false);
  if (PlyerMStright* runner = runnerController()) {
    runner->setEnabled(false);
    // With its controller off nothing drives the runner, and it would coast on at full
    // speed into the first hazards: it waits where it is until the OK button.
    if (velmora::Rigidbody* body = runner->body()) body->setVelocity({0, body->velocity().y, 0});
  }
  invoke("PlayerAnimatorDisable", kAnimatorOffDelay);
}

void LoopTrackCs::PlayerAnimatorDisable() { setRiderAnimator(false); }

void LoopTrackCs::PlayerEnable() {
  engine().log().info("tutorial: controls on");
  showRunButtons(true);
  if (PlyerMStright* runner = runnerController()) runner->setEnabled(true);
  setRiderAnimator(true);
}

void LoopTrackCs::StartTutorial() {
  engine().log().info("tutorial: start");
  fadeHint(help1.get(), 1, 0.5f, 0.5f);
  moveHint(help1.get(), "y", 0.5f, 0.7f, 1, "moveComplete");
  app().prefs().setString(GameEnums::IsAppStart, "false");
}

void LoopTrackCs::moveComplete() {
  moveHint(help1.get(), "y", 0.3f, 0.1f, 0, "moveComplete2");
  fadeHint(help1.get(), 0, 0);
}

void LoopTrackCs::moveComplete2() {
  h1Count += 1;
  if (h1Count <= 2) {
    fadeHint(help1.get(), 1, 0);
    moveHint(help1.get(), "y", 0.5f, 0.7f, 0, "moveComplete");
  } else if (h1Count <= 4) {
    fadeHint(help2.get(), 1, 0.1f);
    moveHint(help2.get(), "x", 0, 1, 0, "moveComplete3");
  } else if (h1Count <= 6) {
    fadeHint(help3.get(), 1, 0.1f);
    fadeHint(helpokBtn.get(), 1, 0.1f);
    moveHint(help3.get(), "x", 0.6f, 1, 0, "moveComplete4");
    moveHint(helpokBtn.get(), "x", 0.4f, 1, 0, "moveComplete4");
    engine().log().info("tutorial: final hint");
    invoke("ShowAd", kShowAdDelay);
  }
}

void LoopTrackCs::moveComplete3() {
  fadeHint(help2.get(), 0, 0);
  moveHint(help2.get(), "x", 0.2f, 0.1f, 0, "moveComplete2");
}

void LoopTrackCs::moveComplete4() {
  fadeHint(help3.get(), 0, 0);
  moveHint(help3.get(), "x", 0.5f, 0.1f, 0, "moveComplete2");
}

void LoopTrackCs::ShowAd() {
  if (GoogleAdMobController_Single::instance) GoogleAdMobController_Single::instance->ShowInterstitialAd();
}
