#pragma once

#include "content/RunContent.h"
#include "platform/app/App.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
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

// The game scene as a player gets it, with the trace kept for the test to read. The
// runner starts on the first segment's clear run-in, so for its first 500 units nothing
// but what a test puts there lies in its way.
class GameScene : public ::testing::Test {
 protected:
  velmora::App app;

  void SetUp() override {
    app.trace().keepInMemory(true);
    registerRunContent(app);
  }

  // Loads "Game" and runs `frames` frames of it: the first sets the scene up and creates
  // the runner, the second is the runner's first.
  void load(int frames = 2) {
    app.scenes().loadScene("Game");
    app.step();  // the load takes effect at the end of a frame
    app.runFrames(frames);
  }

  PlyerMStright& runner() const { return *PlyerMStright::mee; }
  LoopTrackCs& loop() const { return *LoopTrackCs::mee; }
  SmoothFollowCs& chase() const { return *SmoothFollowCs::mee; }
  velmora::Transform& root() const { return *loop().Player; }
  velmora::Transform& model() const { return runner().myplayer->transform(); }
  velmora::Rigidbody& body() const { return *runner().body(); }

  // Switches every theme off, leaving the bare causeway down the middle of the track: for
  // tests that run longer than the clear run-in.
  void clearTrack() {
    for (Tracks* t : {&loop().track1, &loop().track2})
      for (auto& theme : t->themes)
        if (theme) theme->setActive(false);
  }

  // A trigger volume across the runner's path, `ahead` units in front of it.
  velmora::SceneObject& volumeAhead(std::string_view tag, float ahead, Vec3 size = {8, 8, 4}) {
    velmora::SceneObject& o = app.createObject(std::string(tag));
    o.setTag(std::string(tag));
    const Vec3 at = model().position();
    o.transform().setPosition({at.x, at.y, at.z + ahead});
    o.addComponent<velmora::BoxCollider>(size).setIsTrigger(true);
    return o;
  }

  // Frames until exactly `n` more physics steps have run.
  void runSteps(int n) {
    const auto target = app.physics().stats().steps + static_cast<std::uint64_t>(n);
    while (app.physics().stats().steps < target) app.step();
  }

  // A touch from `from` moving by `by`, released after the move.
  void swipe(Vec2 from, Vec2 by) {
    velmora::ScriptedInput& in = app.input().script();
    in.press(from);
    app.step();
    in.move(from + by);
    app.step();
    in.release(from + by);
    app.step();
  }

  size_t logged(std::string_view text) {
    size_t n = 0;
    for (const auto& e : app.trace().eventsOf("log"))
      if (e.value("text", std::string()) == text) ++n;
    return n;
  }
  size_t sounds(std::string_view clip, std::string_view mode) {
    size_t n = 0;
    for (const auto& e : app.trace().eventsOf("sound"))
      if (e.value("clip", std::string()) == clip && e.value("mode", std::string()) == mode) ++n;
    return n;
  }
};

}  // namespace gametest
