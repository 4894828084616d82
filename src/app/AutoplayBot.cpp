#include "app/AutoplayBot.h"

#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "menus/HorseSelectionTween.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "remoteconfig/ImageLoader.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::cli {

namespace {

// A tap waits for its button to stand still this long (tweens bring boards in), and a
// tap follows the last one only after a pause, the way a person's thumb does.
constexpr int kSteadyFrames = 3;
constexpr double kTapPause = 0.6;
constexpr double kRetapPause = 3.5;
// After a video press the ad needs its show time; the board is looked at again after.
constexpr double kVideoWait = 3;
// A menu ad is looked at this long before its close button is pressed.
constexpr double kMenuAdLook = 2;
// Time in the menu after which the bot gives up on shopping and rides horse 1.
constexpr double kMenuPatience = 45;

// Upward swipes start low in the middle of the screen, where no button of the run lies.
constexpr float kSwipeFromX = 0.5f;
constexpr float kSwipeFromY = 0.35f;
constexpr float kSwipeLength = 0.25f;  // of the screen height; the game needs a thirtieth of the width

bool shown(const Ref<SceneObject>& board) { return board && board->activeSelf(); }

bool locked(const HorseSelectionTween& menu, int horse) {
  if (horse <= 1) return false;
  const GuiTexture* tag = menu.CharCost[static_cast<size_t>(horse - 1)].get();
  return tag && tag->sceneObject().activeInHierarchy();
}

}  // namespace

std::optional<AutoplayBot::Tuning> AutoplayBot::Tuning::from(const velmora::Settings& settings, std::string* error) {
  Tuning t;
  auto bad = [&](std::string_view key, std::string_view what) {
    if (error) *error = fmt::format("setting {} = '{}' {}", key, settings.get(key), what);
    return std::nullopt;
  };
  auto count = [&](std::string_view key, int& out) {
    if (!settings.has(key)) return true;
    out = settings.getInt(key, -1);
    return out >= 0;
  };
  auto number = [&](std::string_view key, float& out, double max) {
    if (!settings.has(key)) return true;
    const double v = settings.getDouble(key, -1);
    out = static_cast<float>(v);
    return v >= 0 && v <= max;
  };
  if (!count("autoplay.runsBeforeHome", t.runsBeforeHome))
    return bad("autoplay.runsBeforeHome", "must be a whole number, 0 or more");
  if (!count("autoplay.videoTries", t.videoTries))
    return bad("autoplay.videoTries", "must be a whole number, 0 or more");
  if (!number("autoplay.overlooked", t.overlooked, 1)) return bad("autoplay.overlooked", "must be a share from 0 to 1");
  if (!number("autoplay.lateSeconds", t.lateSeconds, 10))
    return bad("autoplay.lateSeconds", "must be seconds from 0 to 10");
  return t;
}

AutoplayBot::AutoplayBot(App& app, RunEvents& events) : AutoplayBot(app, events, Tuning{}) {}

AutoplayBot::AutoplayBot(App& app, RunEvents& events, Tuning tuning)
    : app_(app), events_(events), tuning_(tuning), explorer_(app, app.engine().config().seed) {
  pilot_.setAttention(app.engine().config().seed, tuning_.overlooked, tuning_.lateSeconds);
  events_.listen(*this);
}

AutoplayBot::~AutoplayBot() { events_.stopListening(*this); }

bool AutoplayBot::onScreen(const GuiTexture& t) const {
  const Rect r = t.screenRect();
  const auto w = static_cast<float>(app_.engine().screen().width());
  const auto h = static_cast<float>(app_.engine().screen().height());
  return t.sceneObject().activeInHierarchy() && r.width > 0 && r.height > 0 && r.xMin() >= 0 && r.yMin() >= 0 &&
         r.xMax() <= w && r.yMax() <= h;
}

bool AutoplayBot::tapWhenSteady(InputFrame& f, const GuiTexture* button, double now) {
  if (!button || !onScreen(*button)) {
    watch_ = {};
    return false;
  }
  const Rect r = button->screenRect();
  if (watch_.texture != button || !(watch_.rect == r)) {
    watch_ = {button, r, 0};
    return false;
  }
  if (++watch_.steadyFrames < kSteadyFrames || now < nextTapAt_) return false;
  // A button that has just been tapped is often still on screen while its board leaves.
  if (button == lastTapped_ && now < lastTapAt_ + kRetapPause) return false;
  f.pointerWentDown = true;
  f.pointerWentUp = true;
  f.pointerHeld = false;
  f.pointerPosition = r.center();
  nextTapAt_ = now + kTapPause;
  lastTapped_ = button;
  lastTapAt_ = now;
  watch_ = {};
  ++taps_;
  if (Trace& trace = app_.engine().trace(); trace.enabled())
    trace.emit("bot", Json{{"tap", button->sceneObject().name()}});
  return true;
}

void AutoplayBot::sample(InputFrame& f, const Time& time) {
  const double now = time.realtimeSinceStartup();
  f.acceleration.x = 0;
  if (swipeStage_ > 0) continueSwipe(f);
  // A gesture of the last screen goes no further into the run or the menu.
  if (loop_ || HorseSelectionTween::Inst) explorer_.letGo(f);
  if (LoopTrackCs* loop = loop_.get()) {
    playRun(f, *loop, now);
  } else if (HorseSelectionTween* menu = HorseSelectionTween::Inst.get()) {
    playMenu(f, *menu, now);
  } else {
    explore(f, now);
  }
}

void AutoplayBot::playLaunch(InputFrame& f, double now) {
  const ImageLoader* loader = ImageLoader::mee.get();
  if (!loader || !loader->menuImg || !loader->enabled()) {
    menuAdSince_ = -1;
    return;
  }
  if (menuAdSince_ < 0) menuAdSince_ = now;
  if (now < menuAdSince_ + kMenuAdLook || f.pointerHeld) return;
  f.pointerWentDown = true;
  f.pointerWentUp = true;
  f.pointerPosition = loader->closeButtonRect().center();
  ++taps_;
  menuAdSince_ = -1;
  if (Trace& trace = app_.engine().trace(); trace.enabled()) trace.emit("bot", Json{{"tap", "closeBtn"}});
}

void AutoplayBot::explore(InputFrame& f, double now) {
  const SceneManager& scenes = app_.engine().scenes();
  if (scenes.loadsCompleted() != sceneLoads_) {
    sceneLoads_ = scenes.loadsCompleted();
    explorer_.restart(f, now);
  }
  // The launch and the loading scene move on by themselves, and the game scene's run and
  // the menu have plans of their own (the run's before it has begun, too).
  const std::string& scene = scenes.activeSceneName();
  if (scene == SceneNames::Launch) playLaunch(f, now);
  for (std::string_view waits :
       {SceneNames::Launch, SceneNames::LoadingScene, SceneNames::Game, SceneNames::HorseSelection})
    if (scene == waits) {
      explorer_.letGo(f);
      return;
    }
  explorer_.sample(f, now);
}

// ---- menu -----------------------------------------------------------------------------

void AutoplayBot::chooseHorse(HorseSelectionTween& menu) {
  const int balance = app_.prefs().getInt(GameEnums::totalCoinsNSR);
  goal_ = 1;
  buying_ = false;
  for (int horse = 2; horse <= HorseSelectionTween::kHorses; ++horse)
    if (!locked(menu, horse)) goal_ = horse;
  for (int horse = 2; horse <= HorseSelectionTween::kHorses; ++horse)
    if (locked(menu, horse) && balance >= HorseSelectionTween::kPrices[static_cast<size_t>(horse - 1)]) {
      goal_ = horse;
      buying_ = true;
      break;
    }
  buyTaps_ = 0;
  app_.engine().log().info("autoplay: riding horse {}{}", goal_, buying_ ? " after buying it" : "");
}

void AutoplayBot::playMenu(InputFrame& f, HorseSelectionTween& menu, double now) {
  if (menu_.get() != &menu) {
    menu_ = &menu;
    goal_ = 0;
    menuSince_ = now;
  }
  if (swipeStage_ > 0) return;
  auto visible = [this](const Ref<GuiTexture>& t) { return t && onScreen(*t); };
  if (visible(menu.Menuplay)) {
    tapWhenSteady(f, menu.Menuplay.get(), now);
    return;
  }
  if (visible(menu.SettingsHome)) {
    tapWhenSteady(f, menu.SettingsHome.get(), now);
    return;
  }
  if (!visible(menu.Selectionplay)) return;

  if (goal_ == 0) chooseHorse(menu);
  if (now - menuSince_ > kMenuPatience && goal_ != 1) {
    app_.engine().log().warn("autoplay: the menu does not answer; riding horse 1");
    goal_ = 1;
    buying_ = false;
  }
  const int shownHorse = HorseSelectionTween::horseIndex;
  if (shownHorse != goal_) {
    if (menu.makeHorseRun) tapWhenSteady(f, shownHorse < goal_ ? menu.next.get() : menu.previous.get(), now);
    return;
  }
  if (locked(menu, goal_)) {
    if (!buying_ || buyTaps_ >= 2) {
      // Not bought after all (too few coins by now): ride the last horse owned.
      chooseHorse(menu);
      if (locked(menu, goal_)) goal_ = 1;
      buying_ = false;
      return;
    }
    if (tapWhenSteady(f, menu.CharCost[static_cast<size_t>(goal_ - 1)].get(), now)) ++buyTaps_;
    return;
  }
  // The ride button is greyed out for a horse still locked.
  if (menu.Selectionplay->color.a > 0.2f) tapWhenSteady(f, menu.Selectionplay.get(), now);
}

// ---- run ------------------------------------------------------------------------------

void AutoplayBot::runBegan(const RunBegan& e) {
  LoopTrackCs* loop = e.track ? e.track->getComponent<LoopTrackCs>() : nullptr;
  loop_ = loop;
  runner_ = e.runner ? e.runner->getComponent<PlyerMStright>() : nullptr;
  down_ = false;
  deaths_ = 0;
  if (!loop) return;
  scan_.scan(*loop);
  pilot_.reset();
  // A person's slips differ from run to run: which hazards are noticed late follows from
  // the seed and the run, so a new run does not trip over the same one again.
  ++runsStarted_;
  pilot_.setAttention(app_.engine().config().seed + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(runsStarted_),
                      tuning_.overlooked, tuning_.lateSeconds);
  deathSeen_ = 0;
  videoTaps_ = 0;
  endCounted_ = false;
  app_.engine().log().info("autoplay: {} things on the track", scan_.itemCount());
}

void AutoplayBot::runnerDied(const RunnerDied& e) {
  down_ = true;
  deaths_ = e.death;
}

void AutoplayBot::saveMeTaken(const SaveMeTaken&) { down_ = false; }

void AutoplayBot::playRun(InputFrame& f, LoopTrackCs& loop, double now) {
  if (shown(loop.pauseGUI) || shown(loop.saveMeGUI) || shown(loop.TryAgainGUI)) {
    if (swipeStage_ == 0) runBoards(f, loop, now);
    return;
  }
  PlyerMStright* runner = runner_.get();
  if (!runner) return;
  if (!runner->enabled()) {
    // The first run's tutorial holds the runner until its OK button is pressed.
    const GuiTexture* ok = loop.helpokBtn.get();
    if (swipeStage_ == 0 && ok && ok->enabled() && ok->color.a >= 0.9f) tapWhenSteady(f, ok, now);
    return;
  }
  if (down_ || app_.engine().time().timeScale() != 1) return;
  pilot(f, loop);
}

void AutoplayBot::runBoards(InputFrame& f, LoopTrackCs& loop, double now) {
  if (shown(loop.pauseGUI)) {
    tapWhenSteady(f, loop.pauseReset.get(), now);
    return;
  }
  if (shown(loop.saveMeGUI)) {
    if (deaths_ != deathSeen_) {
      deathSeen_ = deaths_;
      videoTaps_ = 0;
    }
    // The keys the player holds, as the game keeps them.
    if (app_.prefs().getInt(GameEnums::keysNumber) >= 1 && videoTaps_ < tuning_.videoTries) {
      if (tapWhenSteady(f, loop.savevideobtn.get(), now)) {
        ++videoTaps_;
        nextTapAt_ = now + kVideoWait;
      }
    } else {
      tapWhenSteady(f, loop.saveclose.get(), now);
    }
    return;
  }
  if (!endCounted_) {
    endCounted_ = true;
    ++runsEnded_;
  }
  const bool home = tuning_.runsBeforeHome > 0 && runsEnded_ % tuning_.runsBeforeHome == 0;
  tapWhenSteady(f, home ? loop.TryAgainHome.get() : loop.TryAgainReset.get(), now);
}

void AutoplayBot::pilot(InputFrame& f, LoopTrackCs& loop) {
  PlyerMStright& runner = *runner_;
  if (!loop.Player || !runner.myplayer) return;
  const Vec3 root = loop.Player->position();
  RunnerView view;
  view.x = runner.myplayer->transform().position().x;
  view.z = root.z;
  view.grounded = runner.isGround;
  const Rigidbody* body = runner.body();
  // The probe still finds the ground for a few frames after take-off; only a runner at
  // rest on it tells where the surface is.
  if (view.grounded && body && std::abs(body->velocity().y) < 1) groundY_ = root.y;
  view.groundY = groundY_;
  view.speed = runner.PlayerVelocity;
  view.maxX = runner.maxXlimit;
  view.frameTime = static_cast<float>(app_.engine().config().frameTime);
  view.gravity = -app_.physics().gravity().y;
  // The push acts for one physics step, and gravity takes its share of that same step.
  const float step = app_.engine().time().fixedDeltaTime();
  if (body && body->mass() > 0)
    view.jumpSpeed = PlyerMStright::kJumpForce * step / body->mass() - view.gravity * step / 2;

  const float ahead = RunPilot::lookAhead(view.speed);
  const auto& near = scan_.look(view.z - 10, view.z + ahead + 20, view.frameTime, app_.engine().time().frameCount());
  const PilotDecision d = pilot_.decide(view, near);
  f.acceleration.x = view.maxX > 0 ? d.steerTo / (2 * view.maxX) : 0;
  if (d.jump && swipeStage_ == 0) startSwipeUp(f);
}

void AutoplayBot::startSwipeUp(InputFrame& f) {
  const auto w = static_cast<float>(app_.engine().screen().width());
  const auto h = static_cast<float>(app_.engine().screen().height());
  swipeFrom_ = {w * kSwipeFromX, h * kSwipeFromY};
  f.pointerWentDown = true;
  f.pointerHeld = true;
  f.pointerPosition = swipeFrom_;
  swipeStage_ = 2;
  ++jumps_;
}

void AutoplayBot::continueSwipe(InputFrame& f) {
  if (swipeStage_ == 2) {
    f.pointerHeld = true;
    f.pointerPosition = {swipeFrom_.x,
                         swipeFrom_.y + static_cast<float>(app_.engine().screen().height()) * kSwipeLength};
  } else {
    f.pointerWentUp = true;
    f.pointerHeld = false;
  }
  --swipeStage_;
}

}  // namespace velmora::cli
