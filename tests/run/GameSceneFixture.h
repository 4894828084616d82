#pragma once

#include "RunScene.h"

#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gametest {

using velmora::Vec2;
using velmora::Vec3;

// The deployment settings the run reads.
inline constexpr std::string_view kStoreHost = "apps.store.example.test";
inline velmora::AppConfig runConfig() {
  velmora::AppConfig c;
  c.settings.set("store.webHost", std::string(kStoreHost));
  return c;
}

// The tests' game scene (RunScene.h) as a returning player gets it (the tutorial seen on
// an earlier launch), with the trace kept for the test to read. Nothing but what a test
// puts there lies in the runner's way. Tests of the tutorial call firstInstall() before
// loading.
class GameScene : public ::testing::Test {
 protected:
  velmora::App app{runConfig()};

  void SetUp() override {
    app.engine().trace().keepInMemory(true);
    runtest::registerRunScenes(app);
    app.prefs().setString(GameEnums::IsAppStart, "false");
  }

  void firstInstall() { app.prefs().deleteKey(GameEnums::IsAppStart); }

  // Loads "Game" and runs `frames` frames of it: the first sets the scene up and creates
  // the runner, the second is the runner's first.
  void load(int frames = 2) {
    app.engine().scenes().loadScene(SceneNames::Game);
    app.engine().step();  // the load takes effect at the end of a frame
    app.engine().runFrames(frames);
  }

  PlyerMStright& runner() const { return *PlyerMStright::mee; }
  LoopTrackCs& loop() const { return *LoopTrackCs::mee; }
  SmoothFollowCs& chase() const { return *SmoothFollowCs::mee; }
  velmora::Transform& root() const { return *loop().Player; }
  velmora::Transform& model() const { return runner().myplayer->transform(); }
  velmora::Rigidbody& body() const { return *runner().body(); }

  // Switches every theme off, leaving the bare ground.
  void clearTrack() {
    for (Tracks* t : {&loop().track1, &loop().track2})
      for (auto& theme : t->themes)
        if (theme) theme->setActive(false);
  }

  // A trigger volume across the runner's path, `ahead` units in front of it.
  velmora::SceneObject& volumeAhead(std::string_view tag, float ahead, Vec3 size = {8, 8, 4}) {
    velmora::SceneObject& o = app.engine().createObject(std::string(tag));
    o.setTag(std::string(tag));
    const Vec3 at = model().position();
    o.transform().setPosition({at.x, at.y, at.z + ahead});
    o.addComponent<velmora::BoxCollider>(size).setIsTrigger(true);
    return o;
  }

  // Frames until exactly `n` more physics steps have run.
  void runSteps(int n) {
    const auto target = app.physics().stats().steps + static_cast<std::uint64_t>(n);
    while (app.physics().stats().steps < target) app.engine().step();
  }

  // A touch from `from` moving by `by`, released after the move.
  void swipe(Vec2 from, Vec2 by) {
    velmora::ScriptedInput& in = app.engine().input().script();
    in.press(from);
    app.engine().step();
    in.move(from + by);
    app.engine().step();
    in.release(from + by);
    app.engine().step();
  }

  // A finger down on a texture in one frame, up in the next; a tap is both in one frame.
  void press(const velmora::GuiTexture& t) {
    app.engine().input().script().press(t.screenRect().center());
    app.engine().step();
  }
  void release(const velmora::GuiTexture& t) {
    app.engine().input().script().release(t.screenRect().center());
    app.engine().step();
  }
  void click(const velmora::GuiTexture& t) {
    press(t);
    release(t);
  }

  // Runs the runner into a hazard just ahead, which then goes; returns when the save-me
  // board has come up, the frame after the death.
  void die() {
    velmora::SceneObject& hazard = volumeAhead("ObstacleNew", 20);
    for (int i = 0; i < 120 && !runner().StopRun; ++i) app.engine().step();
    ASSERT_TRUE(runner().StopRun);
    app.engine().destroy(hazard);
    app.engine().step();
  }

  // The ad controller the launch scene leaves behind, with a rewarded video loaded.
  // Sandbox timings: a load answers 0.5 s after its request, a shown video closes 1 s
  // after its show, with the reward just before or just after the close.
  static constexpr double kVideo = 1.2;
  GoogleAdMobController_Single& addAdController() {
    auto& ads = app.engine().createObject("GoogleAdMobController").addComponent<GoogleAdMobController_Single>();
    ads._rewarded_VideoAd_ID = "unit-rewarded";
    ads.interstitialAd_ID = "unit-interstitial";
    return ads;
  }
  velmora::SandboxAdsSdk& adsSdk() { return app.sandboxes().ads(); }

  size_t logged(std::string_view text) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e.value("text", std::string()) == text) ++n;
    return n;
  }
  size_t adShows(std::string_view kind) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("ads"))
      if (e.value("call", std::string()) == "show" && e.value("kind", std::string()) == kind) ++n;
    return n;
  }
  size_t sounds(std::string_view clip, std::string_view mode) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("sound"))
      if (e.value("clip", std::string()) == clip && e.value("mode", std::string()) == mode) ++n;
    return n;
  }
};

}  // namespace gametest
