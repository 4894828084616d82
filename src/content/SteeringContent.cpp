/*
 * Registers two playable set-ups and assembles their objects in code when a scene is built. Each
 * builder sets gravity, lays a floor, adds a body with its steering component and places a camera.
 * The circle scene hands its steering a centre, a model and a start position to work from. The
 * rope scene leaves the swing to a hinge joint, which keeps the rider at a fixed distance from the
 * beam.
 */
#include "content/SteeringContent.h"

#include "core/SceneFlow.h"
#include "core/Tags.h"
#include "platform/app/App.h"
#include "platform/engine/present/Animation.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/TestCircleLoop.h"
#include "run/playerControl.h"
#include "run/playerSetMovement.h"

#include <string>

namespace {

using velmora::Vec3;

constexpr Vec3 kGravity{0, -9.81f, 0};

// Both points are in world space even when a parent is given; the camera then keeps its offset
// from that parent.
velmora::SceneObject& camera(velmora::Engine& e, velmora::Transform* parent, Vec3 at, Vec3 target) {
  velmora::SceneObject& o = e.createObject("Main Camera", parent);
  o.setTag(Tags::MainCamera);
  o.transform().setPosition(at);
  o.transform().lookAt(target);
  o.addComponent<velmora::Camera>();
  return o;
}

// The centre lies half the height below the surface: centre -0.5 with height 1 puts the top at y =
// 0.
velmora::SceneObject& floor(velmora::Engine& e, Vec3 center, Vec3 size) {
  velmora::SceneObject& o = e.createObject("Floor");
  o.transform().setPosition(center);
  o.addComponent<velmora::BoxCollider>(size);
  o.addComponent<velmora::Renderer>(*e.resources().material("Floor"));
  return o;
}

// ---- the circular track -------------------------------------------------------------------

constexpr float kTrackRadius = 40;
constexpr float kRunnerMass = 80;
constexpr Vec3 kLoopAt{0, 30, 0};
constexpr Vec3 kLoopSize{90, 4, 90};

void buildCircleLoop(velmora::App& app) {
  velmora::Engine& e = app.engine();
  app.physics().setGravity(kGravity);
  floor(e, {0, -0.5f, 0}, {200, 1, 200});
  velmora::SceneObject& centre = e.createObject("TrackCentre");

  // The loop turns overhead, like a wheel about the track's axis.
  velmora::SceneObject& loop = e.createObject("CircleLoop");
  loop.transform().setPosition(kLoopAt);
  loop.transform().setLocalScale(kLoopSize);
  loop.addComponent<velmora::Renderer>(*e.resources().material("CircleLoop"));
  loop.addComponent<TestCircleLoop>();

  velmora::SceneObject& runner = e.createObject("Runner");
  runner.transform().setPosition({0, 1, -kTrackRadius});
  runner.addComponent<velmora::CapsuleCollider>();
  auto& body = runner.addComponent<velmora::Rigidbody>();
  body.setMass(kRunnerMass);
  // Physics may not turn the runner, so contacts can't tip the capsule over or swing the camera
  // that hangs under it.
  body.setConstraints(velmora::kFreezeRotation);
  velmora::SceneObject& model = e.createObject("RunnerModel", &runner.transform());
  model.addComponent<velmora::Renderer>(*e.resources().material("HorseCoat"));
  auto& clips = model.addComponent<velmora::Animation>();
  clips.addClip("run", 0.8f, true);
  clips.addClip("turnLeft", 0.6f);
  clips.addClip("turnRight", 0.6f);
  clips.play("run");
  auto& steering = runner.addComponent<playerSetMovement>();
  steering.center = &centre.transform();
  steering.myplayer = &model;
  // Read after setPosition above, so it holds the start point (0, 1, -40).
  steering.groundPos = runner.transform().position();

  // As the runner's child it follows round the track, starting 16 behind and 7 above it.
  camera(e, &runner.transform(), {0, 8, -kTrackRadius - 16}, {0, 2, -kTrackRadius + 10});
}

// ---- the rope -----------------------------------------------------------------------------

constexpr Vec3 kRopeTop{0, 20, 0};
constexpr float kRopeLength = 10;
constexpr float kRiderMass = 2;

void buildRopeSwing(velmora::App& app) {
  velmora::Engine& e = app.engine();
  app.physics().setGravity(kGravity);
  floor(e, {0, -0.5f, 0}, {100, 1, 100});
  velmora::SceneObject& beam = e.createObject("RopeBeam");
  beam.transform().setPosition(kRopeTop);
  beam.addComponent<velmora::Renderer>(*e.resources().material("RopeBeam"));

  velmora::SceneObject& rider = e.createObject("RopeRider");
  // Starts straight below the beam, at y = 20 - 10 = 10, so the rope hangs plumb until something
  // pushes the rider.
  rider.transform().setPosition(kRopeTop - Vec3{0, kRopeLength, 0});
  rider.addComponent<velmora::SphereCollider>(0.8f);
  rider.addComponent<velmora::Rigidbody>().setMass(kRiderMass);
  rider.addComponent<velmora::Renderer>(*e.resources().material("HorseCoat"));
  // The rope: a hinge at the beam, about the z axis, so the rider swings from side to side.
  auto& rope = rider.addComponent<velmora::HingeJoint>();
  // The anchor is in the rider's own space: 10 above its centre at y = 10 meets the beam at y =
  // 20.
  rope.setAnchor({0, kRopeLength, 0});
  rope.setAxis({0, 0, 1});
  rider.addComponent<playerControl>();

  // Without a parent the view stays still, looking nearly along the hinge's axis so the swing is
  // seen face-on.
  camera(e, nullptr, {0, 12, -30}, {0, 10, 0});
}

}  // namespace

void registerSteeringContent(velmora::App& app) {
  velmora::SceneManager& scenes = app.engine().scenes();
  // The builders hold `app` by reference, so it must outlive these registrations.
  scenes.registerScene(std::string(SceneNames::CircleLoop), [&app](velmora::Engine&) { buildCircleLoop(app); });
  scenes.registerScene(std::string(SceneNames::RopeSwing), [&app](velmora::Engine&) { buildRopeSwing(app); });
}
