/*
 * Gives the physics tests an engine, a physics world and short ways to fill them with objects.
 * Recorders on those objects write the events they receive into one shared journal, which the
 * tests then search by whole entry or by prefix. A test usually builds its objects, calls
 * runSteps, and reads the journal afterwards.
 */
#pragma once

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmora::testing {

// Writes every physics event its object receives as "<object>:<event>:<other object>".
class EventRecorder : public Component {
 public:
  explicit EventRecorder(std::vector<std::string>& journal) : journal_(journal) {}
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerStay(Collider& other) override { note("stay", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onCollisionEnter(const Collision& c) override {
    note("contact", *c.collider);
    // Copied because the test reads it after the callback has returned; a later contact overwrites
    // it.
    lastContact = c;
  }
  Collision lastContact;

 private:
  void note(const char* what, const Collider& other) {
    journal_.push_back(name() + ":" + what + ":" + other.sceneObject().name());
  }
  // A reference to the fixture's journal, which must therefore outlive the recorder.
  std::vector<std::string>& journal_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // The journal outlives the engine, whose shutdown may still report.
  std::vector<std::string> journal;
  // Declared between the journal and the world: members are destroyed in reverse, so the world
  // goes first, then the engine it refers to, then the journal.
  Engine engine;
  PhysicsWorld world{engine};

  SceneObject& object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  // The position is the box's centre and the size its full edge lengths: height 1 at y 0 puts the
  // top at 0.5.
  SceneObject& staticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false,
                         Transform* parent = nullptr) {
    SceneObject& o = object(name, position, parent);
    o.addComponent<BoxCollider>(size).setIsTrigger(trigger);
    return o;
  }
  // A body without gravity unless asked, with a sphere collider, recording its events.
  Rigidbody& ball(const std::string& name, Vec3 position, float radius = 0.5f, bool gravity = false) {
    SceneObject& o = object(name, position);
    o.addComponent<SphereCollider>(radius);
    auto& body = o.addComponent<Rigidbody>();
    body.setUseGravity(gravity);
    record(o);
    return body;
  }
  EventRecorder& record(SceneObject& o) { return o.addComponent<EventRecorder>(journal); }

  // Frames until exactly `n` more physics steps have run.
  void runSteps(int n) {
    // Counted from the steps already run, so successive calls add up; with n of 0 no frame runs.
    const auto target = world.stats().steps + static_cast<std::uint64_t>(n);
    while (world.stats().steps < target) engine.step();
  }
  int count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
  // Journal entries that start with `prefix`, in order.
  std::vector<std::string> entries(const std::string& prefix) const {
    // Searching backwards from index 0 can match only at the start, so "pusher:contact" finds that
    // object's contacts with anything.
    std::vector<std::string> out;
    for (const auto& e : journal)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

inline void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace velmora::testing
