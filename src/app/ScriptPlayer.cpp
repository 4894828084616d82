#include "app/ScriptPlayer.h"

#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"

#include <charconv>

namespace velmora::cli {

ScriptPlayer::ScriptPlayer(App& app, ScenarioScript script) : app_(app), script_(std::move(script)) {}

// The script's name without its directory: the trace must read the same wherever the
// script lies.
void ScriptPlayer::warn(const ScriptCommand& c, const std::string& what) {
  app_.engine().log().warn("{}:{}: {}", script_.file.filename().string(), c.line, what);
}

void ScriptPlayer::tapAt(InputFrame& f, Vec2 p) {
  f.pointerWentDown = true;
  f.pointerWentUp = true;
  f.pointerHeld = false;
  f.pointerPosition = p;
}

void ScriptPlayer::sample(InputFrame& f, const Time& time) {
  // Gestures in flight take their next step first, a frame at a time.
  if (backUp_) {
    f.keyWentUp[static_cast<size_t>(kBackKey)] = true;
    f.keyHeld[static_cast<size_t>(kBackKey)] = false;
    backUp_ = false;
  }
  if (swipe_) {
    Swipe& s = *swipe_;
    if (s.stage == 1) {
      f.pointerHeld = true;
      f.pointerPosition = s.to;
      s.stage = 2;
    } else {
      f.pointerWentUp = true;
      f.pointerHeld = false;
      f.pointerPosition = s.to;
      swipe_.reset();
    }
    return;  // a swipe holds the pointer; later commands wait until it is done
  }
  const double now = time.realtimeSinceStartup() + 1e-9;
  while (next_ < script_.commands.size() && script_.commands[next_].at <= now) {
    const ScriptCommand& c = script_.commands[next_++];
    app_.engine().trace().emit("script", Json{{"line", c.line}, {"command", c.name}});
    run(c, f);
    if (swipe_) break;
  }
}

void ScriptPlayer::run(const ScriptCommand& c, InputFrame& f) {
  using K = ScriptCommand::Kind;
  const Screen& screen = app_.engine().screen();
  const Vec2 centre{screen.width() * 0.5f, screen.height() * 0.5f};
  switch (c.kind) {
    case K::Tap: tapAt(f, {c.x, c.y}); break;
    case K::Down:
      f.pointerWentDown = true;
      f.pointerHeld = true;
      f.pointerPosition = {c.x, c.y};
      break;
    case K::Move: f.pointerPosition = {c.x, c.y}; break;
    case K::Up:
      f.pointerWentUp = true;
      f.pointerHeld = false;
      f.pointerPosition = {c.x, c.y};
      break;
    case K::Swipe: {
      // Far beyond any swipe threshold of the game (a thirtieth of the screen width).
      const float dx = screen.width() / 8.0f, dy = screen.height() / 4.0f;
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
    case K::TapGui: {
      SceneObject* o = app_.engine().find(c.args[0]);
      GuiTexture* tex = o ? o->getComponent<GuiTexture>() : nullptr;
      if (!tex) {
        warn(c, "no GUI texture named '" + c.args[0] + "' is on screen");
        break;
      }
      tapAt(f, tex->screenRect().center());
      break;
    }
    case K::TapObject: {
      SceneObject* o = app_.engine().find(c.args[0]);
      Camera* cam = app_.engine().mainCamera();
      if (!o || !cam) {
        warn(c, o ? "no main camera to tap through" : "no object named '" + c.args[0] + "'");
        break;
      }
      const Vec3 p = cam->worldToScreenPoint(o->transform().position());
      if (p.z <= 0) {
        warn(c, "'" + c.args[0] + "' is behind the camera");
        break;
      }
      tapAt(f, {p.x, p.y});
      break;
    }
    case K::Tilt: f.acceleration.x = c.x; break;
    case K::Key: {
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
      backUp_ = true;
      break;
    case K::AdsFill: app_.sandboxes().ads().setFill(c.on ? AdFill::On : AdFill::Off); break;
    case K::AdsReward:
      app_.sandboxes().ads().setRewardOutcome(c.on ? RewardOutcome::Earn : RewardOutcome::Skip);
      break;
    case K::BillingNext:
      if (c.on) app_.sandboxes().billing().succeedNextPurchase();
      else app_.sandboxes().billing().failNextPurchase();
      break;
    case K::Plugin:
      app_.sandboxes().mainActivity().setReply(
          c.args[0], c.args[1] == "null" ? std::nullopt : std::optional<std::string>(c.args[1]));
      break;
    case K::Installed: app_.sandboxes().mainActivity().setInstalled(c.args[0], true); break;
    case K::Network: app_.setNetworkOn(c.on); break;
    case K::Serve:
      if (c.args[1] == "error") {
        app_.web().serveError(c.args[0], "error");
      } else {
        std::filesystem::path file = c.args[1];
        if (file.is_relative()) file = script_.file.parent_path() / file;
        app_.web().serveFile(c.args[0], file);
      }
      break;
    case K::PushOpen:
      if (!app_.sandboxes().push().open("", c.args[1], false)) warn(c, "the notification's data is not a JSON object");
      break;
    case K::Answer: app_.sandboxes().android().answer(c.args[0], c.args[1], c.args[2]); break;
    case K::Pref: {
      const std::string& key = c.args[0];
      const std::string& v = c.args[2];
      if (c.args[1] == "int") {
        int n = 0;
        std::from_chars(v.data(), v.data() + v.size(), n);
        app_.prefs().setInt(key, n);
      } else if (c.args[1] == "float") {
        app_.prefs().setFloat(key, std::stof(v));
      } else {
        app_.prefs().setString(key, v);
      }
      break;
    }
    case K::Quit: app_.engine().quit(); break;
  }
}

}  // namespace velmora::cli
