#pragma once

#include "platform/app/App.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace runtest {

using velmora::Vec3;

// Moves a transform once, in its update, before the track pieces update.
struct Mover : velmora::Component {
  void update() override {
    if (what && to) what->setPosition(*to);
    to.reset();
  }
  int executionOrder() const override { return -1; }
  velmora::Transform* what = nullptr;
  std::optional<Vec3> to;
};

// A bare stretch of track: the App, a runner and the live references the pieces read,
// each on an object that stays inactive so only the pieces under test run.
class TrackPieces : public ::testing::Test {
 protected:
  velmora::App app;

  velmora::SceneObject& object(const std::string& name, Vec3 position, velmora::Transform* parent = nullptr) {
    velmora::SceneObject& o = app.engine().createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  velmora::SceneObject& triggerBox(const std::string& name, const std::string& tag, Vec3 position, Vec3 size) {
    velmora::SceneObject& o = object(name, position);
    o.setTag(tag);
    o.addComponent<velmora::BoxCollider>(size).setIsTrigger(true);
    return o;
  }
  // A body without gravity that follows its transform, so a piece can move itself about.
  velmora::SceneObject& kinematicTrigger(const std::string& name, Vec3 position, Vec3 size,
                                         velmora::Transform* parent = nullptr) {
    velmora::SceneObject& o = object(name, position, parent);
    o.addComponent<velmora::BoxCollider>(size).setIsTrigger(true);
    o.addComponent<velmora::Rigidbody>().setIsKinematic(true);
    return o;
  }
  // The runner: tagged "Player", a dynamic body at rest without gravity, a sphere of radius 1.
  velmora::SceneObject& runner(Vec3 position) {
    velmora::SceneObject& o = object("Player", position);
    o.setTag("Player");
    o.addComponent<velmora::SphereCollider>(1.0f);
    o.addComponent<velmora::Rigidbody>().setUseGravity(false);
    return o;
  }
  velmora::SceneObject& dormant(const std::string& name) {
    velmora::SceneObject& o = app.engine().createObject(name);
    o.setActive(false);
    return o;
  }
  LoopTrackCs& trackLoop(velmora::Transform& player) {
    auto& loop = dormant("LoopTrack").addComponent<LoopTrackCs>();
    loop.Player = &player;
    LoopTrackCs::looptrackCs = &loop;
    return loop;
  }
  SmoothFollowCs& chaseCamera(velmora::Transform* target, velmora::SceneObject* magnetIcon) {
    auto& camera = dormant("Main Camera").addComponent<SmoothFollowCs>();
    camera.target = target;
    camera.magnetIcon = magnetIcon;
    SmoothFollowCs::mee = &camera;
    return camera;
  }
  PlyerMStright& runnerController() {
    auto& controller = dormant("runner controller").addComponent<PlyerMStright>();
    PlyerMStright::mee = &controller;
    PlyerMStright::playerStraight = &controller;
    return controller;
  }

  void runSteps(int n) {
    const auto target = app.physics().stats().steps + static_cast<std::uint64_t>(n);
    while (app.physics().stats().steps < target) app.engine().step();
  }
  float frameTime() const { return static_cast<float>(app.engine().config().frameTime); }
};

inline void expectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace runtest
