// The runner's run-end steps: the save-me board after a death, the declined save-me,
// recording the run, the leaderboard score and the level-fail ad actions; and telling
// the run's end.
#include "run/PlyerMStright.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/TempPrefs.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "remoteconfig/gameConfigs.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/SmoothFollowCs.h"
#include "run/Timer.h"
#include "social/GSConfig.h"

#include <algorithm>

namespace {
constexpr float kLevelFailActionsDelay = 0.7f;
constexpr float kScorePushDelay = 0.1f;
}  // namespace

void PlyerMStright::levelFailPopup() {
  LoopTrackCs* loop = LoopTrackCs::mee.get();
  if (totalKeysNSR >= 1) {
    Timer::restartCountdown();
    if (loop) {
      if (loop->TryAgainGUI) loop->TryAgainGUI->transform().setPosition(LoopTrackCs::kTryAgainShown);
      if (loop->saveMeGUI) loop->saveMeGUI->setActive(true);
      loop->showPauseButton(false);
      if (loop->TryAgainGUI) loop->TryAgainGUI->setActive(false);
    }
    invoke("Ad_LeveFail_RunAction", kLevelFailActionsDelay);
    engine().log().info("save-me offered, {} keys", totalKeysNSR);
    return;
  }
  // Without a key the countdown goes on from where it was; the run is recorded now.
  if (loop) {
    if (loop->TryAgainGUI) loop->TryAgainGUI->transform().setPosition(LoopTrackCs::kTryAgainShown);
    loop->showPauseButton(false);
    if (loop->saveMeGUI) loop->saveMeGUI->setActive(true);
  }
  recordRun();
  engine().log().info("save-me offered without a key, {} keys", totalKeysNSR);
  invoke("Ad_LeveFail_RunAction", kLevelFailActionsDelay);
}

void PlyerMStright::notClickedSaveMe() {
  Timer::restartCountdown();
  if (LoopTrackCs* loop = LoopTrackCs::mee.get()) {
    if (loop->TryAgainGUI) loop->TryAgainGUI->setActive(true);
    loop->showPauseButton(false);
    if (loop->saveMeGUI) loop->saveMeGUI->setActive(false);
  }
  recordRun();
  app().prefs().setInt(TempPrefs::TempForAd, 0);
  invoke("ScorePushing", kScorePushDelay);
  GSConfig::CheckAchievments(app());
  invoke("Ad_LeveFail_RunAction", kLevelFailActionsDelay);
  endRun(RunEnd::Declined);
}

void PlyerMStright::endRun(RunEnd how) {
  if (!runGoing_) return;
  runGoing_ = false;
  if (events_)
    events_->raise(
        RunEnded{.how = how, .distance = distance_, .coins = coins_, .speed = PlayerVelocity, .deaths = deaths_});
}

void PlyerMStright::recordRun() {
  velmora::PrefsStore& prefs = app().prefs();
  const int distance = SmoothFollowCs::mee ? SmoothFollowCs::mee->distanceTraveled : 0;
  const int coins = Gui_PlayArea::gui ? Gui_PlayArea::gui->Coins : 0;
  if (prefs.getInt(GameEnums::bestDistanceNSR) < distance) prefs.setInt(GameEnums::bestDistanceNSR, distance);

  totalcoinsThere = CoinBalance::get(prefs);
  // The save-me board records a run that has no key left, declining it records the run
  // again, and a run saved by a video may be recorded at each later death: only the
  // coins collected since the last recording are new to the balance.
  const int fresh = std::max(0, coins - coinsRecorded_);
  coinsRecorded_ = std::max(coinsRecorded_, coins);
  const int balance = CoinBalance::add(prefs, fresh);

  if (LoopTrackCs* loop = LoopTrackCs::mee.get()) {
    if (loop->distanceTravelled) loop->distanceTravelled->setNumber(distance);
    if (loop->bestDistance) loop->bestDistance->setNumber(prefs.getInt(GameEnums::bestDistanceNSR));
    if (loop->coinsCollected) loop->coinsCollected->setNumber(balance);
  }
  if (events_)
    events_->raise(RunRecorded{.distance = distance,
                               .coins = coins,
                               .coinsAdded = fresh,
                               .bestDistance = prefs.getInt(GameEnums::bestDistanceNSR),
                               .coinBalance = balance});
}

void PlyerMStright::Ad_LeveFail_RunAction() {
  velmora::PrefsStore& prefs = app().prefs();
  const int pending = prefs.getInt(TempPrefs::TempForAd);
  if (pending <= 1) {
    engine().log().info("level fail actions ({})", pending);
    if (gameConfigs::mee) gameConfigs::mee->runActions(gameConfigs::LEVELFAIL_page, 2);
  } else {
    engine().log().info("level fail actions skipped ({})", pending);
    prefs.setInt(TempPrefs::TempForAd, 0);
  }
  engine().log().info("level fail step done");
}

void PlyerMStright::ScorePushing() {
  const int balance = CoinBalance::get(app().prefs());
  app().services().games.submitScore(GSConfig::LeaderBoardID, balance, "");
  engine().log().info("coin balance {} sent to the leaderboard", balance);
}

void PlyerMStright::AddMoreCoins() {
  velmora::PrefsStore& prefs = app().prefs();
  totalcoinsThere = CoinBalance::get(prefs);
  const int doubled = CoinBalance::add(prefs, totalcoinsThere);
  if (LoopTrackCs::mee && LoopTrackCs::mee->coinsCollected) LoopTrackCs::mee->coinsCollected->setNumber(doubled);
}
