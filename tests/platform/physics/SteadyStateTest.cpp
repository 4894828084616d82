// The per-step path must not allocate once the world has warmed up.

#include "PhysicsFixture.h"
#include "support/AllocationCounter.h"

#include <vector>

namespace velmora::testing {
namespace {

class Counter : public Component {
 public:
  int events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
  void onCollisionEnter(const Collision&) override { ++events; }
};

TEST_F(PhysicsTest, ARunningStepDoesNotAllocate) {
  SceneObject& segment = object("segment", {0, 0, 0});
  staticBox("ground", {0, -0.5f, 200}, {60, 1, 400}, false, &segment.transform()).setTag("Ground");
  std::vector<Transform*> coins;
  for (int i = 0; i < 60; ++i) {
    SceneObject& coin = object("coin", {0, 1, 5.0f + 5.0f * i}, &segment.transform());
    coin.addComponent<SphereCollider>(1.0f).setIsTrigger(true);
    coins.push_back(&coin.transform());
  }
  SceneObject& runner = object("Player", {0, 1.5f, 0});
  runner.addComponent<CapsuleCollider>(1.0f, 3.0f);
  auto& body = runner.addComponent<Rigidbody>();
  body.setConstraints(kFreezeRotation);
  body.setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto& counter = runner.addComponent<Counter>();
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      for (Transform* c : coins) c->rotate({1.4f, 0, 0});
      body.setVelocity({0, body.velocity().y, 90});
      world.raycast(runner.transform().position(), {0, -1, 0}, 4);
      world.fixedStep(Time::kFixedDeltaTime);
    }
  };
  run(20);
  {
    AllocationCounter allocations;
    run(60);
    EXPECT_EQ(allocations.count(), 0u);
  }
  EXPECT_GT(counter.events, 20);  // coins were entered and left on the way
}

// A branch of a scene that stays switched off while the scene loads (a theme not yet
// shown) enters the world for the first time, and again, without taking from the heap:
// its colliders' and bodies' records were made while the scene loaded.
TEST_F(PhysicsTest, ASwitchedOffBranchOfALoadedSceneEntersWithoutAllocating) {
  SceneObject* theme = nullptr;
  engine.scenes().registerScene("Run", [&](Engine& e) {
    theme = &e.createObject("theme");
    for (int i = 0; i < 40; ++i) {
      SceneObject& coin = e.createObject("coin", &theme->transform());
      coin.transform().setLocalPosition({0, 0.5f, 2.0f * static_cast<float>(i)});
      coin.addComponent<SphereCollider>(0.5f).setIsTrigger(true);
      SceneObject& rock = e.createObject("rock", &theme->transform());
      rock.transform().setLocalPosition({3, 0.5f, 2.0f * static_cast<float>(i)});
      rock.addComponent<BoxCollider>(Vec3{1, 1, 1});
      auto& walker = rock.addComponent<Rigidbody>();
      walker.setIsKinematic(true);
      SceneObject& bite = e.createObject("bite", &rock.transform());
      bite.addComponent<SphereCollider>(0.4f).setIsTrigger(true);
    }
    theme->setActive(false);
    SceneObject& runner = e.createObject("runner");
    runner.addComponent<SphereCollider>(0.5f);
    runner.addComponent<Rigidbody>().setIsKinematic(true);
    runner.addComponent<Counter>();
  });
  engine.scenes().loadScene("Run");
  runSteps(3);
  const int before = world.stats().colliders;
  for (int round = 0; round < 2; ++round) {
    AllocationCounter allocations;
    theme->setActive(true);
    runSteps(2);
    EXPECT_EQ(world.stats().colliders, before + 120) << "round " << round;
    theme->setActive(false);
    runSteps(2);
    EXPECT_EQ(allocations.count(), 0u) << "round " << round;
  }
}

}  // namespace
}  // namespace velmora::testing
