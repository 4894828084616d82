// Colliders switched off alone (a taken coin) keep their object in Bullet's broadphase,
// meeting nothing, until they come back; those that leave with a whole branch go.
#include "PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace velmora::testing {
namespace {

class ParkedColliders : public PhysicsTest {
 protected:
  Rigidbody& runner() {
    Rigidbody& r = ball("runner", {0, 0, 0});
    r.setIsKinematic(true);
    return r;
  }
};

TEST_F(ParkedColliders, AreNotHitAndMeetNothingWhileAway) {
  SceneObject& coin = staticBox("coin", {0, 0, 0}, {2, 2, 2}, true);
  runner();
  runSteps(1);
  coin.setActive(false);
  runSteps(3);
  // The coin's top is above the runner's.
  ASSERT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0}, 10)->collider->name(), "runner");
  EXPECT_TRUE(world.overlapSphere({0, 0, 0}, 2).size() == 1);  // the runner alone
  EXPECT_EQ(count("runner:enter:coin"), 1);
  EXPECT_EQ(count("runner:exit:coin"), 1);
  EXPECT_EQ(count("runner:stay:coin"), 1);
}

// Back where it left, or moved while away: met where it is now.
TEST_F(ParkedColliders, ComeBackWhereTheyAreNow) {
  SceneObject& here = staticBox("here", {0, 0, 0}, {2, 2, 2}, true);
  SceneObject& moved = staticBox("moved", {0, 0, 0}, {2, 2, 2}, true);
  Rigidbody& r = runner();
  runSteps(1);
  here.setActive(false);
  moved.setActive(false);
  runSteps(1);
  moved.transform().setPosition({0, 0, 20});
  here.setActive(true);
  moved.setActive(true);
  runSteps(1);
  EXPECT_EQ(count("runner:enter:here"), 2);
  EXPECT_EQ(count("runner:enter:moved"), 1);
  ASSERT_TRUE(world.raycast({0, 5, 20}, {0, -1, 0}, 10));
  EXPECT_EQ(world.raycast({0, 5, 20}, {0, -1, 0}, 10)->collider->name(), "moved");
  r.transform().setPosition({0, 0, 20});
  runSteps(1);
  EXPECT_EQ(count("runner:enter:moved"), 2);
}

// Destroyed while away, or still away when the world goes: nothing is left behind (the
// sanitizer build sees to it).
TEST_F(ParkedColliders, GoWithTheirObjectOrTheirWorld) {
  SceneObject& gone = staticBox("gone", {0, 0, 0}, {2, 2, 2}, true);
  staticBox("away", {0, 0, 0}, {2, 2, 2}, true).setActive(false);
  runner();
  runSteps(1);
  gone.setActive(false);
  runSteps(1);
  engine.destroy(gone);
  runSteps(1);
  EXPECT_EQ(count("runner:enter:gone"), 1);
  auto lonely = std::make_unique<PhysicsWorld>(engine);
  SceneObject& kept = object("kept", {0, 0, 50});
  kept.addComponent<SphereCollider>(1.0f).setIsTrigger(true);
  runSteps(1);
  kept.setActive(false);
  runSteps(1);
  lonely.reset();
  engine.destroy(kept);
  runSteps(1);
}

// Coming back, the layer's own path takes nothing from the heap (Bullet's own blocks come from
// its allocator and are not counted here).
TEST_F(ParkedColliders, ComingBackAllocatesNothing) {
  struct Enters : Component {
    int count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
  };
  SceneObject& coin = staticBox("coin", {0, 0, 0}, {2, 2, 2}, true);
  SceneObject& runner = object("runner", {0, 0, 0});
  runner.addComponent<SphereCollider>(0.5f);
  runner.addComponent<Rigidbody>().setIsKinematic(true);
  auto& enters = runner.addComponent<Enters>();
  auto cycle = [&] {
    runSteps(1);
    coin.setActive(false);
    runSteps(1);
    coin.setActive(true);
  };
  for (int i = 0; i < 3; ++i) cycle();
  {
    AllocationCounter allocations;
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_EQ(allocations.count(), 0u);
  }
  EXPECT_EQ(enters.count, 13);
}

}  // namespace
}  // namespace velmora::testing
