// The in-run buttons of the track loop: the pause button, the tutorial's OK button, and
// the buttons of the pause, save-me and try-again boards; pausing and resuming, leaving
// the run, and the save-me bought with a rewarded video.
#include "run/LoopTrackCs.h"

#include "core/BGSoundManager.h"
#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/RunEvents.h"
#include "core/SceneFlow.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"
#include "run/mute.h"
#include "run/runAndJumpSound.h"

#include <fmt/format.h>

using velmora::ButtonRow;
using velmora::PressFeedback;

namespace {

constexpr int kClickSound = 1;
// Seconds between the press on the tutorial's OK button and the call of PlayerEnable.
constexpr float kOkToPlay = 0.2f;
constexpr float kPlayAreaVolume = 0.3f;
// The publisher's page: on the store's web site (its host is a deployment setting), and
// in the store app.
constexpr std::string_view kStoreHostSetting = "store.webHost";
constexpr std::string_view kDeveloperPage = "/store/apps/developer?id=Orvane";
constexpr std::string_view kStoreSearch = "market://search?q=pub:Orvane";

}  // namespace

// A board that was never assigned counts as down, so the conditions built on this need no null
// check of their own.
bool LoopTrackCs::boardUp(const velmora::Ref<velmora::SceneObject>& board) const {
  return board && board->activeSelf();
}

// Neither the pause board nor the try-again board is up.
bool LoopTrackCs::playing() const { return !boardUp(pauseGUI) && !boardUp(TryAgainGUI); }

void LoopTrackCs::clickSound() {
  if (BGSoundManager::instance) BGSoundManager::instance->PlaySound(kClickSound);
}

// This switches the texture component, while pauseGame and resumeGame switch the button's whole
// scene object. The two are independent: the button shows only when both are on.
void LoopTrackCs::showPauseButton(bool shown) {
  if (pauseButton) pauseButton->setEnabled(shown);
}

// Fills the two tables that buttonClickFunDown and buttonClickFun run. The conditions are lambdas,
// so they ask for the state of the boards when a table is run, not when it is built here.
void LoopTrackCs::buildButtons() {
  const PressFeedback feedback{.clickSound = kClickSound};
  auto whenPlaying = [this] { return playing(); };
  auto whenTryAgain = [this] { return boardUp(TryAgainGUI); };
  auto whenPaused = [this] { return boardUp(pauseGUI); };
  auto playSound = [](int sound) {
    if (BGSoundManager::instance) BGSoundManager::instance->PlaySound(sound);
  };
  pressButtons_.setClickSound(playSound);

  // Entries with feedback and no onPress only react to the finger here; their action sits in the
  // release table. The OK, close, video and try-again "more" buttons act on the press itself and
  // have no release entry.
  pressButtons_.add({.texture = pauseButton, .condition = whenPlaying, .feedback = feedback})
      .add({.texture = helpokBtn,
            .condition = whenPlaying,
            .onPress =
                [this] {
                  // This entry carries no feedback, so it plays its own click. The controls come
                  // back through a delayed call by name, so the string has to match the method
                  // PlayerEnable.
                  clickSound();
                  fadeHint(helpokBtn.get(), 0, 0);
                  helpokBtn->setEnabled(false);
                  invoke("PlayerEnable", kOkToPlay);
                }})
      .add({.texture = TryAgainHome, .condition = whenTryAgain, .feedback = feedback})
      .add({.texture = TryAgainReset, .condition = whenTryAgain, .feedback = feedback})
      .add({.texture = pauseHome, .condition = whenPaused, .feedback = feedback})
      .add({.texture = pauseReset, .condition = whenPaused, .feedback = feedback})
      .add({.texture = saveclose, .onPress = [this] { declineSaveMe(); }})
      .add({.texture = savevideobtn,
            .condition = [] { return static_cast<bool>(GoogleAdMobController_Single::instance); },
            .onPress = [this] { askSaveMeVideo(); }})
      .add({.texture = TryAgainMore, .condition = whenTryAgain, .onPress = [this] { openMoreGames(); }});

  // Resume comes before pause: a release that resumes inside the pause button pauses
  // again at once.
  releaseButtons_
      .add({.texture = TryAgainHome,
            .condition = whenTryAgain,
            .onRelease =
                [this] {
                  engine().log().info("try again: home");
                  leaveTo(SceneNames::HorseSelection);
                },
            .feedback = feedback})
      .add({.texture = TryAgainReset,
            .condition = whenTryAgain,
            .onRelease =
                [this] {
                  engine().log().info("try again: restart");
                  leaveTo(SceneNames::Game);
                },
            .feedback = feedback})
      .add({.texture = pauseHome,
            .condition = whenPaused,
            .onRelease =
                [this] {
                  // Undoes the silence pauseGame set, unless the player has muted the game. It has
                  // to happen here because leaveTo puts back the time scale but not the volume.
                  if (!mute::mute1) engine().audio().setListenerVolume(1);
                  clickSound();
                  engine().log().info("pause: home");
                  leaveTo(SceneNames::HorseSelection);
                },
            .feedback = feedback})
      .add(
          {.texture = pauseReset, .condition = whenPaused, .onRelease = [this] { resumeGame(); }, .feedback = feedback})
      .add({.texture = pauseButton,
            .condition = whenPlaying,
            .onRelease = [this] { pauseGame(); },
            .feedback = feedback})
      .add({.texture = pauseMore, .condition = whenPaused, .onRelease = [this] {
              // Goes to the store app by its own link scheme and needs no host setting, unlike
              // openMoreGames. The run stays paused with the board up, so the player comes back to
              // the same choice.
              app().services().device.openUrl(std::string(kStoreSearch));
              engine().log().info("pause: more games");
            }});
}

void LoopTrackCs::buttonClickFunDown(velmora::Vec2 position) { pressButtons_.pressStage(position); }

// The release table carries the same feedback as the press table, so that every release
// gives the pressed buttons their look back, wherever it happened.
void LoopTrackCs::buttonClickFun(velmora::Vec2 position) { releaseButtons_.releaseStage(position); }

// ---- pause ----------------------------------------------------------------------------------

void LoopTrackCs::pauseGame() {
  // Silences and freezes the run through engine-wide settings, so each way out of the pause board
  // has to restore them: resumeGame does both itself, the home button restores the volume and
  // leaves the time scale to leaveTo.
  velmora::Engine& e = engine();
  e.audio().setListenerVolume(0);
  e.time().setTimeScale(0);
  if (pauseGUI) pauseGUI->setActive(true);
  if (pauseButton) pauseButton->sceneObject().setActive(false);
  e.log().info("game paused");
}

void LoopTrackCs::resumeGame() {
  clickSound();
  // A player who muted the game keeps it muted.
  if (!mute::mute1) engine().audio().setListenerVolume(1);
  if (pauseGUI) pauseGUI->setActive(false);
  if (pauseButton) pauseButton->sceneObject().setActive(true);
  engine().time().setTimeScale(1);
}

// Whatever board the player leaves from, the next scene runs at full speed.
void LoopTrackCs::leaveTo(std::string_view scene) {
  // Set before the load is asked for, as a run left from the pause board still has a time scale of
  // 0.
  engine().time().setTimeScale(1);
  SceneFlow::loadThroughLoadingScene(engine(), scene);
}

void LoopTrackCs::openMoreGames() {
  engine().log().info("try again: more games");
  // The page path begins with its own slash and the scheme is added below, so the setting must
  // hold a bare host name.
  const std::string host = app().settings().get(kStoreHostSetting);
  if (host.empty()) {
    engine().log().warn("no store web host in the settings ({}); the more-games page stays closed", kStoreHostSetting);
    return;
  }
  app().services().device.openUrl(fmt::format("https://{}{}", host, kDeveloperPage));
}

// ---- save-me --------------------------------------------------------------------------------

void LoopTrackCs::declineSaveMe() {
  // Taking the board down also settles the purchase: SaveMeRewarded wants the board up, so a
  // reward that arrives after this continues nothing.
  clickSound();
  if (saveMeGUI) saveMeGUI->setActive(false);
  if (PlyerMStright* runner = PlyerMStright::mee.get()) runner->notClickedSaveMe();
  if (LCObj) LCObj->setActive(true);
}

void LoopTrackCs::askSaveMeVideo() {
  GoogleAdMobController_Single* ads = GoogleAdMobController_Single::instance.get();
  if (!ads) return;
  // The death is noted when the video is asked for, not when the reward comes, so that
  // SaveMeRewarded can tell a late reward from a current one. Without a runner it is 0, the value
  // savedDeath_ starts with.
  const int death = PlyerMStright::mee ? PlyerMStright::mee->deaths() : 0;
  ads->ShowRewarded([loop = velmora::Ref<LoopTrackCs>(this), death] {
    if (loop) loop->SaveMeRewarded(death);
  });
}

void LoopTrackCs::SaveMeRewarded(int death) {
  PlyerMStright* runner = PlyerMStright::mee.get();
  // For example, a video asked for at death 2 continues the run once and sets savedDeath_ to 2. A
  // second reward for 2 is then refused, and so is one that comes when deaths() already says 3.
  if (!runner || death != runner->deaths() || death == savedDeath_ || !boardUp(saveMeGUI)) {
    engine().log().info("save-me reward for death {} continues nothing", death);
    return;
  }
  // Recorded before the run is restored, so a repeated reward for this death fails the test above.
  savedDeath_ = death;
  engine().log().info("save-me bought");
  if (TryAgainGUI) TryAgainGUI->transform().setPosition(kTryAgainAside);

  // Taken also below zero: the video bought the save-me, whatever the count.
  PlyerMStright::totalKeysNSR = Balance::sum(PlyerMStright::totalKeysNSR, -1);
  app().prefs().setInt(GameEnums::keysNumber, PlyerMStright::totalKeysNSR);
  runner->restoreCartPos();
  // Raised once the runner is back and the key is spent, but while the save-me board is still up.
  if (events_) events_->raise(SaveMeTaken{.death = death, .keysLeft = PlyerMStright::totalKeysNSR});

  // Needs no null check, since boardUp has just held for this board.
  saveMeGUI->setActive(false);
  showPauseButton(true);
  // Besides hiding the board, this lets playing() hold again, without which the pause button shown
  // above would take no press.
  if (TryAgainGUI) TryAgainGUI->setActive(false);

  SmoothFollowCs* chase = SmoothFollowCs::mee.get();
  if (chase) chase->firstLightAngle();
  if (runAndJumpSound::mee) runAndJumpSound::mee->runningSoundNew();
  // Clip, loop and volume are set before play(), so the sound starts as the looping play-area
  // track at volume 0.3.
  if (velmora::AudioSource* source = audioSource()) {
    source->clip = PlayAreaSound;
    source->loop = true;
    source->volume = kPlayAreaVolume;
    source->play();
  }
  if (chase) chase->EnablePlayAreaUI();
}
