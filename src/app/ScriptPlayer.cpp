/*
 * Carries out a parsed script frame by frame. sample() first moves on a swipe or back key already
 * under way, then asks the timeline for the commands that are due and gives each to run(), which
 * writes input into the frame or changes the sandboxes, the network, the preferences or the
 * engine. Gestures longer than one frame keep their state in swipe_ and backUp_. Screenshots and
 * dumps are only queued in captures_, with the time of their frame. A command that finds no target
 * logs a warning, and the script goes on.
 */
#include "app/ScriptPlayer.h"

#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"

#include "core/BoardAnnouncer.h"

#include <fmt/format.h>

#include <algorithm>

namespace velmora::cli {

ScriptPlayer::ScriptPlayer(App& app, ScenarioScript script) : app_(app), script_(std::move(script)) {}

// Looks through the whole script and not at captures_, so the answer is known before the first
// command has run.
bool ScriptPlayer::takesScreenshots() const {
  return std::any_of(script_.commands.begin(), script_.commands.end(),
                     [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Screenshot; });
}

bool ScriptPlayer::takesDumps() const {
  return std::any_of(script_.commands.begin(), script_.commands.end(),
                     [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Dump; });
}

// The script's name without its directory: the trace must read the same wherever the
// script lies.
void ScriptPlayer::warn(const ScriptCommand& c, const std::string& what) {
  app_.engine().log().warn("{}:{}: {}", script_.file.filename().string(), c.line, what);
}

// Press and release fall in the same frame, so a tap leaves nothing to finish in the next one. The
// frame holds a single position: of two taps run in one frame, the later one sets it.
void ScriptPlayer::tapAt(InputFrame& f, Vec2 p) {
  f.pointerWentDown = true;
  f.pointerWentUp = true;
  f.pointerHeld = false;
  f.pointerPosition = p;
}

void ScriptPlayer::sample(InputFrame& f, const Time& time) {
  // Gestures in flight take their next step first, a frame at a time.
  if (backUp_) {
    // The back key goes down in one frame and up in the next. This stands before the commands, so
    // a back run further down is not released in its own frame.
    f.keyWentUp[static_cast<size_t>(kBackKey)] = true;
    f.keyHeld[static_cast<size_t>(kBackKey)] = false;
    backUp_ = false;
  }
  if (swipe_) {
    Swipe& s = *swipe_;
    // A swipe takes three frames: run() presses at the centre, stage 1 jumps to the end with the
    // pointer held, and stage 2 lifts it there.
    if (s.stage == 1) {
      f.pointerHeld = true;
      f.pointerPosition = s.to;
      s.stage = 2;
    } else {
      f.pointerWentUp = true;
      f.pointerHeld = false;
      f.pointerPosition = s.to;
      // `s` refers into swipe_ and must not be used after this.
      swipe_.reset();
    }
    return;  // a swipe holds the pointer; later commands wait until it is done
  }
  const double now = time.realtimeSinceStartup();
  // Kept for run(), which stamps the captures it queues with this time.
  now_ = now;
  const auto holds = [this](const ScriptCommand& c) { return waitHolds(c); };
  // Asked again until nothing more is due, so several commands can run in one frame, in the order
  // the timeline gives them.
  while (const auto step = timeline_.next(now, holds)) {
    const ScriptCommand& c = script_.commands[step->index];
    // Emitted before the command runs, so that whatever the command itself traces comes after it.
    app_.engine().trace().emit("script", Json{{"line", c.line}, {"command", c.name}});
    if (step->timedOut)
      warn(c, fmt::format("waited {:g} s for the {} '{}'; it did not come, and the script goes on", c.timeout,
                          c.args[0], c.args[1]));
    run(c, f);
    // The swipe has just pressed the pointer in this frame. Another pointer command would
    // overwrite that press, so the rest waits until the swipe is done.
    if (swipe_) break;
  }
}

bool ScriptPlayer::waitHolds(const ScriptCommand& c) {
  Engine& engine = app_.engine();
  // A pending load counts as not there yet; otherwise a wait for the scene now active would end at
  // once, although another is about to replace it.
  if (c.kind == ScriptCommand::Kind::WaitScene)
    return !engine.scenes().loadPending() && engine.scenes().activeSceneName() == c.args[1];
  // Whatever is not a scene wait is taken for a board wait, so only commands for which isWait() is
  // true belong here.
  return boardShown(engine, c.args[1]);
}

// As a person's finger: only a texture that is drawn, and where it is on the screen.
void ScriptPlayer::tapGui(const ScriptCommand& c, InputFrame& f) {
  const std::string& name = c.args[0];
  Engine& engine = app_.engine();
  SceneObject* o = engine.find(name);
  GuiTexture* tex = o ? o->getComponent<GuiTexture>() : nullptr;
  if (!tex) {
    // The second search only picks the message: a texture on an inactive object is reported as
    // hidden, while an unknown name or an object without a texture is reported as missing.
    SceneObject* hidden = o ? nullptr : engine.findIncludingInactive(name);
    if (hidden && hidden->getComponent<GuiTexture>())
      warn(c, "the GUI texture '" + name + "' is hidden; nothing was tapped");
    else
      warn(c, "no GUI texture named '" + name + "' is in the scene (unknown); nothing was tapped");
    return;
  }
  if (!tex->shown()) {
    warn(c, "the GUI texture '" + name + "' is hidden; nothing was tapped");
    return;
  }
  const Screen& screen = engine.screen();
  const Rect r = tex->screenRect();
  // On a screen 800 wide, a texture from 700 to 1000 is cut to 700 to 800 and tapped at x 750. Its
  // own middle, 850, would lie off the screen.
  const float x0 = std::max(r.xMin(), 0.0f), x1 = std::min(r.xMax(), static_cast<float>(screen.width()));
  const float y0 = std::max(r.yMin(), 0.0f), y1 = std::min(r.yMax(), static_cast<float>(screen.height()));
  if (!(x0 < x1 && y0 < y1)) {
    warn(c, "the GUI texture '" + name + "' is off screen; nothing was tapped");
    return;
  }
  // The middle of the part that is on screen.
  tapAt(f, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
}

// Reads the arguments without checking them again; their number and form were settled when the
// script was parsed. Pointer and key commands set only their own fields of the frame and leave the
// others as they are.
void ScriptPlayer::run(const ScriptCommand& c, InputFrame& f) {
  using K = ScriptCommand::Kind;
  const Screen& screen = app_.engine().screen();
  const Vec2 centre{screen.width() * 0.5f, screen.height() * 0.5f};
  switch (c.kind) {
    case K::Tap:
      tapAt(f, {c.x, c.y});
      break;
    case K::Down:
      f.pointerWentDown = true;
      f.pointerHeld = true;
      f.pointerPosition = {c.x, c.y};
      break;
    case K::Move:
      // Only the position changes; whether this is a drag depends on the held flag that an earlier
      // "down" left in the frame.
      f.pointerPosition = {c.x, c.y};
      break;
    case K::Up:
      f.pointerWentUp = true;
      f.pointerHeld = false;
      f.pointerPosition = {c.x, c.y};
      break;
    case K::Swipe: {
      // Far beyond any swipe threshold of the game (a thirtieth of the screen width).
      const float dx = screen.width() / 8.0f, dy = screen.height() / 4.0f;
      // The pointer's y grows upwards, so "up" adds. On a screen of 800 by 480 the steps are 100
      // and 120, and "swipe left" goes from (400, 240) to (300, 240).
      Vec2 to = centre;
      if (c.args[0] == "left") to.x -= dx;
      if (c.args[0] == "right") to.x += dx;
      if (c.args[0] == "up") to.y += dy;
      if (c.args[0] == "down") to.y -= dy;
      f.pointerWentDown = true;
      f.pointerHeld = true;
      f.pointerPosition = centre;
      swipe_ = Swipe{centre, to, 1};
      break;
    }
    case K::TapGui:
      tapGui(c, f);
      break;
    case K::TapObject: {
      SceneObject* o = app_.engine().find(c.args[0]);
      Camera* cam = app_.engine().mainCamera();
      if (!o || !cam) {
        warn(c, o ? "no main camera to tap through" : "no object named '" + c.args[0] + "'");
        break;
      }
      const Vec3 p = cam->worldToScreenPoint(o->transform().position());
      // A point behind the camera still gets an x and a y, so only the depth tells that the object
      // cannot be seen there.
      if (p.z <= 0) {
        warn(c, "'" + c.args[0] + "' is behind the camera");
        break;
      }
      tapAt(f, {p.x, p.y});
      break;
    }
    case K::Tilt:
      f.acceleration.x = c.x;
      break;
    case K::Key: {
      // Dereferenced without a test because the parser has refused unknown key names. A key
      // pressed by "down" stays held until a line with "up" releases it.
      const auto k = static_cast<size_t>(*keyFromName(c.args[0]));
      if (c.on) {
        f.keyWentDown[k] = true;
        f.keyHeld[k] = true;
      } else {
        f.keyWentUp[k] = true;
        f.keyHeld[k] = false;
      }
      break;
    }
    case K::Back:
      f.keyWentDown[static_cast<size_t>(kBackKey)] = true;
      f.keyHeld[static_cast<size_t>(kBackKey)] = true;
      // Has sample() release the key at the start of the next frame.
      backUp_ = true;
      break;
    case K::AdsFill:
      app_.sandboxes().ads().setFill(c.on ? AdFill::On : AdFill::Off);
      break;
    case K::AdsReward:
      app_.sandboxes().ads().setRewardOutcome(c.on ? RewardOutcome::Earn : RewardOutcome::Skip);
      break;
    case K::BillingNext:
      if (c.on)
        app_.sandboxes().billing().succeedNextPurchase();
      else
        app_.sandboxes().billing().failNextPurchase();
      break;
    case K::Plugin:
      // The bare word null means that no answer is given, while "" is an answer with an empty
      // text.
      app_.sandboxes().mainActivity().setReply(
          c.args[0], c.args[1] == "null" ? std::nullopt : std::optional<std::string>(c.args[1]));
      break;
    case K::Installed:
      app_.sandboxes().mainActivity().setInstalled(c.args[0], true);
      break;
    case K::Network:
      app_.setNetworkOn(c.on);
      break;
    case K::Serve:
      // The word error is reserved here; a file of that name can be served as ./error.
      if (c.args[1] == "error") {
        app_.web().serveError(c.args[0], "error");
      } else {
        std::filesystem::path file = c.args[1];
        // Relative files are looked up beside the script, not in the working directory: for
        // scripts/a.txt, data.json means scripts/data.json.
        if (file.is_relative()) file = script_.file.parent_path() / file;
        app_.web().serveFile(c.args[0], file);
      }
      break;
    case K::PushOpen:
      // Only "push again" comes with a single argument, so it is handled first; the other branch
      // reads the second one.
      if (c.args[0] == "again") {
        if (!app_.sandboxes().push().deliverAgain()) warn(c, "no notification has been opened to deliver again");
      } else if (!app_.sandboxes().push().open("", c.args[1], c.on)) {
        warn(c, "the notification's data is not a JSON object");
      }
      break;
    case K::Answer:
      app_.sandboxes().android().answer(c.args[0], c.args[1], c.args[2]);
      break;
    case K::SocialLogin:
      app_.sandboxes().social().answerLogIn(c.on);
      break;
    case K::Pref:
      // The value was checked and converted with the script.
      switch (c.prefType) {
        case ScriptCommand::PrefType::Int:
          app_.prefs().setInt(c.args[0], c.number);
          break;
        case ScriptCommand::PrefType::Float:
          app_.prefs().setFloat(c.args[0], c.x);
          break;
        case ScriptCommand::PrefType::Text:
          app_.prefs().setString(c.args[0], c.args[2]);
          break;
      }
      break;
    case K::Screenshot:
      // Nothing is captured at this point. The entry holds the kind, the time of this frame and
      // the file name for whoever takes up the queue.
      captures_.push_back({Capture::Kind::Screenshot, now_, c.args[0]});
      break;
    case K::Dump:
      captures_.push_back({Capture::Kind::Dump, now_, c.args[0]});
      break;
    case K::Quit:
      // This does not leave the loop in sample(), so commands the timeline still gives out for
      // this frame run as well.
      app_.engine().quit();
      break;
    case K::WaitScene:
    case K::WaitBoard:
      break;  // over once it is run
  }
}

}  // namespace velmora::cli
