#pragma once

// A bare world for the demo components: an App, objects with bodies, a camera, and
// stepping to the next physics step.
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>

namespace demotest {

struct DemoWorld {
  velmora::App app;
  velmora::Engine& e = app.engine();

  velmora::SceneObject& object(const std::string& name, velmora::Vec3 at) {
    velmora::SceneObject& o = e.createObject(name);
    o.transform().setPosition(at);
    return o;
  }
  velmora::Rigidbody& ball(const std::string& name, velmora::Vec3 at, float mass = 1, bool gravity = false) {
    velmora::SceneObject& o = object(name, at);
    o.addComponent<velmora::SphereCollider>(0.5f);
    auto& body = o.addComponent<velmora::Rigidbody>();
    body.setMass(mass);
    body.setUseGravity(gravity);
    return body;
  }
  velmora::SceneObject& camera(velmora::Vec3 at, velmora::Vec3 target) {
    velmora::SceneObject& o = object("Main Camera", at);
    o.setTag("MainCamera");
    o.transform().lookAt(target);
    o.addComponent<velmora::Camera>();
    return o;
  }
  // Frames until one more physics step has run.
  void toNextPhysicsStep() {
    const auto steps = app.physics().stats().steps;
    for (int i = 0; i < 10 && app.physics().stats().steps == steps; ++i) e.step();
  }
  velmora::Vec2 onScreen(velmora::Vec3 world) {
    const velmora::Vec3 p = e.mainCamera()->worldToScreenPoint(world);
    return {p.x, p.y};
  }
};

}  // namespace demotest
