#pragma once

#include "app/RunPilot.h"
#include "app/SceneExplorer.h"
#include "app/TrackScan.h"
#include "core/RunEvents.h"
#include "platform/engine/Input.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {
class App;
class GuiTexture;
class Settings;
}  // namespace velmora

class HorseSelectionTween;
class LoopTrackCs;
class PlyerMStright;

namespace velmora::cli {

// Plays the game by itself, as a player would with the screen in front of them: taps
// the buttons it sees, steers by tilting and jumps with an upward swipe. In the menu it
// opens the selection board, buys the cheapest locked horse it can afford from its price
// tag (else takes the last horse it owns) and rides; in a run it lets the pilot pick
// lanes and jumps, presses the tutorial's OK, takes the save-me video while it has keys
// and declines it otherwise, and restarts from the try-again board, going home every
// few runs. The launch and the loading scene move on by themselves; on any other screen
// it explores (see SceneExplorer). It draws none of the game's random numbers: the same
// game gives the same play.
//
// What it knows of a run (that one began, on which track, that the runner died or was
// saved) it hears from the run's events; the rest it sees on the screen and the track.
class AutoplayBot : public InputSource, public RunListener {
 public:
  // How the bot plays; the settings "autoplay.<field>" override the defaults.
  struct Tuning {
    int runsBeforeHome = 3;  // runs ended on the try-again board before it goes home (0: never)
    int videoTries = 2;      // video presses for one death before the save-me is declined
    // Like a person, the bot notices some hazards late: this share of them only this
    // long before it gets there (which ones follows from the play's seed). Without it
    // the bot hardly ever dies, and a play is one endless run.
    float overlooked = 0.15f;
    float lateSeconds = 0.05f;

    // The defaults with the settings applied; nothing and a message for a bad value.
    static std::optional<Tuning> from(const velmora::Settings& settings, std::string* error);
  };

  // Listens to `events` from now on; `events` outlives the bot.
  AutoplayBot(App& app, RunEvents& events);
  AutoplayBot(App& app, RunEvents& events, Tuning tuning);
  ~AutoplayBot() override;
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  void sample(InputFrame& frame, const Time& time) override;

  void runBegan(const RunBegan& e) override;
  void runnerDied(const RunnerDied& e) override;
  void saveMeTaken(const SaveMeTaken& e) override;

  int taps() const { return taps_; }
  // What it sees of the track (a test checks its looks).
  TrackScan& trackScan() { return scan_; }
  // How it picks lanes and jumps (a test checks its decisions).
  RunPilot& runPilot() { return pilot_; }
  int jumps() const { return jumps_; }

 private:
  // A button the bot waits to see at rest on screen before it taps it.
  struct Watch {
    const GuiTexture* texture = nullptr;
    Rect rect{};
    int steadyFrames = 0;
  };

  void explore(InputFrame& f, double now);
  // The first scene's menu ad: looked at for a moment, then closed.
  void playLaunch(InputFrame& f, double now);
  void playMenu(InputFrame& f, HorseSelectionTween& menu, double now);
  void chooseHorse(HorseSelectionTween& menu);
  void playRun(InputFrame& f, LoopTrackCs& loop, double now);
  void runBoards(InputFrame& f, LoopTrackCs& loop, double now);
  void pilot(InputFrame& f, LoopTrackCs& loop);
  void startSwipeUp(InputFrame& f);
  void continueSwipe(InputFrame& f);
  // Taps the button once it has stood still on screen for a few frames, and not sooner
  // than a short pause after the last tap. Returns whether it tapped.
  bool tapWhenSteady(InputFrame& f, const GuiTexture* button, double now);
  bool onScreen(const GuiTexture& t) const;

  App& app_;
  RunEvents& events_;
  Tuning tuning_;
  TrackScan scan_;
  RunPilot pilot_;
  Watch watch_;
  double nextTapAt_ = 0;
  const GuiTexture* lastTapped_ = nullptr;  // compared, never followed
  double lastTapAt_ = -1e9;
  int taps_ = 0;
  int jumps_ = 0;
  int swipeStage_ = 0;  // frames left of an upward swipe in flight
  Vec2 swipeFrom_{0, 0};

  // The run: its track loop and runner, as the run's beginning named them.
  Ref<LoopTrackCs> loop_;
  Ref<PlyerMStright> runner_;
  bool down_ = false;  // the runner died and has not been saved
  int deaths_ = 0;     // of the run so far
  float groundY_ = 0;
  int deathSeen_ = 0;
  int videoTaps_ = 0;
  int runsEnded_ = 0;
  int runsStarted_ = 0;
  bool endCounted_ = false;

  // The screens without a plan.
  SceneExplorer explorer_;
  int sceneLoads_ = -1;
  double menuAdSince_ = -1;

  // The menu: the horse to ride this visit and whether it is to be bought first.
  Ref<HorseSelectionTween> menu_;
  int goal_ = 0;
  bool buying_ = false;
  int buyTaps_ = 0;
  double menuSince_ = 0;
};

}  // namespace velmora::cli
