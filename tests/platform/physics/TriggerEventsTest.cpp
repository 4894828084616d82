/*
 * Checks which objects hear trigger and contact events, how often and in what order. Recorders
 * write each event to a shared journal as "listener:event:other", and the tests read it back whole
 * or through count and entries. A typical test places a trigger and a runner, moves one of them by
 * velocity or by transform, runs fixed steps and then examines the journal. Events are produced by
 * the steps, so a change made between two steps shows up only after the next one. JumpingThrough
 * builds its own engine and world because it needs other physics settings.
 */
#include "PhysicsFixture.h"

namespace velmora::testing {
namespace {

class TriggerEvents : public PhysicsTest {};

// The two ways a runner can travel: the solver moves a dynamic body from its velocity, while a
// kinematic one goes where its transform is put. Both must give the same events.
enum class Mover { DynamicWithVelocity, KinematicByTransform };

class TriggerCrossing : public TriggerEvents, public ::testing::WithParamInterface<Mover> {};

// The runner crosses a coin at one unit per step: the coin covers z 9..11 and the
// runner's sphere reaches 0.5 either side of it.
TEST_P(TriggerCrossing, EntersOnceStaysWhileOverlappingExitsOnce) {
  // Only the coin needs record here; the runner made by ball already writes its own events to the
  // journal.
  record(staticBox("coin", {0, 0, 10}, {2, 2, 2}, true));
  Rigidbody& runner = ball("runner", {0, 0, 0});
  const bool kinematic = GetParam() == Mover::KinematicByTransform;
  runner.setIsKinematic(kinematic);
  // Twenty steps carry the runner from z 0 to about 20, well past the coin, so the exit falls
  // inside the run.
  for (int i = 0; i < 20; ++i) {
    if (kinematic)
      runner.transform().setPosition({0, 0, static_cast<float>(i + 1)});
    else
      runner.setVelocity({0, 0, 50});  // one unit per step
    runSteps(1);
  }
  EXPECT_EQ(count("runner:enter:coin"), 1);
  EXPECT_EQ(count("coin:enter:runner"), 1);
  EXPECT_EQ(count("runner:exit:coin"), 1);
  EXPECT_EQ(count("coin:exit:runner"), 1);
  // Overlapping while the runner's centre is within 1.5 of the coin's: z 8.5 .. 11.5.
  EXPECT_GE(count("runner:stay:coin"), 2);
  // At z 9, 10 and 11 the runner overlaps, which makes three stays; the range of 2 to 4 allows for
  // a step gained or lost at the edges.
  EXPECT_LE(count("runner:stay:coin"), 4);
  const auto order = entries("runner:");
  ASSERT_FALSE(order.empty());
  // With enter first and exit last, the stays can only lie between them.
  EXPECT_EQ(order.front(), "runner:enter:coin");
  EXPECT_EQ(order.back(), "runner:exit:coin");
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCrossing,
                         ::testing::Values(Mover::DynamicWithVelocity, Mover::KinematicByTransform));

TEST_F(TriggerEvents, KinematicBodyPlacedInsideATriggerReportsAtTheNextStep) {
  record(staticBox("snowFallTrigger", {0, 0, 100}, {20, 20, 4}, true));
  Rigidbody& runner = ball("runner", {0, 0, 0});
  runner.setIsKinematic(true);
  runSteps(2);
  EXPECT_TRUE(journal.empty());
  // The trigger reaches 10 either side in x, so x 3 is well inside. One step must then report both
  // the enter and the first stay.
  runner.transform().setPosition({3, 0, 100});
  runSteps(1);
  // The collider that entered the world first hears first.
  EXPECT_EQ(journal, (std::vector<std::string>{"snowFallTrigger:enter:runner", "runner:enter:snowFallTrigger",
                                               "snowFallTrigger:stay:runner", "runner:stay:snowFallTrigger"}));
}

// Coins are collected and put back all through a run: a collider coming back keeps the
// shape it had built, unless its size or scale changed while it was away.
TEST_F(TriggerEvents, AColliderComingBackRebuildsOnlyWhatChangedWhileAway) {
  SceneObject& coin = staticBox("coin", {0, 0, 0}, {2, 2, 2}, true);
  record(coin);
  // The coin reaches z 1 and the runner stands at 5, so they do not touch until the coin grows.
  Rigidbody& runner = ball("runner", {0, 0, 5});
  runner.setIsKinematic(true);
  runSteps(1);
  const auto built = world.stats().shapesBuilt;
  for (int i = 0; i < 3; ++i) {
    coin.setActive(false);
    // A step runs while the coin is off, so the world sees it gone before it returns.
    runSteps(1);
    coin.setActive(true);
    runSteps(1);
  }
  EXPECT_EQ(world.stats().shapesBuilt, built);
  EXPECT_EQ(count("coin:enter:runner"), 0);
  // Grown while away: the runner, 5 off, is inside it on its return.
  coin.setActive(false);
  coin.getComponent<BoxCollider>()->setSize({12, 12, 12});
  runSteps(1);
  coin.setActive(true);
  runSteps(1);
  // A size of 12 reaches z 6 and takes in the runner. The changed size costs exactly one new
  // shape.
  EXPECT_EQ(world.stats().shapesBuilt, built + 1);
  EXPECT_EQ(count("coin:enter:runner"), 1);
  // Back to its size, but scaled up while away: inside it again.
  coin.setActive(false);
  coin.getComponent<BoxCollider>()->setSize({2, 2, 2});
  coin.transform().setLocalScale({6, 6, 6});
  runSteps(1);
  coin.setActive(true);
  runSteps(1);
  // Size 2 at scale 6 is again 12 wide. Size and scale both changed while the coin was away, yet
  // its return builds one shape, not two.
  EXPECT_EQ(world.stats().shapesBuilt, built + 2);
  EXPECT_EQ(count("coin:enter:runner"), 2);
}

struct StaticPair {
  const char* label;
  bool firstTrigger;
  bool secondTrigger;
};

// Neither collider has a Rigidbody, so an overlap between them reports nothing, whichever of the
// two is a trigger.
class StaticPairs : public TriggerEvents, public ::testing::WithParamInterface<StaticPair> {};

TEST_P(StaticPairs, NeverReport) {
  const StaticPair p = GetParam();
  SceneObject& a = staticBox("a", {0, 0, 0}, {2, 2, 2}, p.firstTrigger);
  SceneObject& b = staticBox("b", {0, 0, 30}, {2, 2, 2}, p.secondTrigger);
  record(a);
  record(b);
  runSteps(2);
  // The boxes are 2 wide and now only 0.5 apart, so they overlap deeply; an empty journal cannot
  // come from a near miss.
  b.transform().setPosition({0.5f, 0, 0});  // moved by code into the other, no body on either
  runSteps(3);
  EXPECT_TRUE(journal.empty()) << p.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, StaticPairs,
                         ::testing::Values(StaticPair{"trigger-trigger", true, true},
                                           StaticPair{"trigger-solid", true, false},
                                           StaticPair{"solid-trigger", false, true}));

// Four ways for a collider to leave while something overlaps it. All must look the same to the
// side that remains.
enum class Leave { DeactivateObject, DisableCollider, DestroyObject, DestroyCollider };

class LeavingTheWorld : public TriggerEvents, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingTheWorld, ReportsExitOnceToTheSideStillThere) {
  SceneObject& coin = staticBox("coin", {0, 0, 0}, {2, 2, 2}, true);
  record(coin);
  Rigidbody& runner = ball("runner", {0, 0, 0});
  runner.setIsKinematic(true);
  runSteps(2);
  ASSERT_EQ(count("runner:enter:coin"), 1);
  // Drops the enter and the stays so far, so what follows comes from the leaving alone.
  journal.clear();
  auto* collider = coin.getComponent<BoxCollider>();
  switch (GetParam()) {
    case Leave::DeactivateObject:
      coin.setActive(false);
      break;
    case Leave::DisableCollider:
      collider->setEnabled(false);
      break;
    case Leave::DestroyObject:
      engine.destroy(coin);
      break;
    case Leave::DestroyCollider:
      engine.destroy(*collider);
      break;
  }
  runSteps(3);
  // A destroyed object goes at the end of the frame: the pair may still stay until then.
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), "runner:exit:coin");
  EXPECT_EQ(count("runner:exit:coin"), 1);
  // The side that left hears nothing, and the runner does not enter again in the steps after.
  EXPECT_EQ(entries("coin:exit").size(), 0u);
  EXPECT_EQ(entries("runner:enter").size(), 0u);
  // Only the runner's collider is left in the world.
  EXPECT_EQ(world.stats().colliders, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheWorld,
                         ::testing::Values(Leave::DeactivateObject, Leave::DisableCollider, Leave::DestroyObject,
                                           Leave::DestroyCollider));

TEST_F(TriggerEvents, AReactivatedObjectEntersAgain) {
  SceneObject& theme = object("theme", {0, 0, 0});
  staticBox("coin", {0, 0, 0}, {2, 2, 2}, true, &theme.transform());
  Rigidbody& runner = ball("runner", {0, 0, 0});
  runner.setIsKinematic(true);
  runSteps(1);
  // Switching off the parent takes the coin out with it.
  theme.setActive(false);
  runSteps(2);
  theme.setActive(true);
  runSteps(1);
  // Two enters but one exit: the second overlap is still open when the test ends.
  EXPECT_EQ(entries("runner:enter"), (std::vector<std::string>{"runner:enter:coin", "runner:enter:coin"}));
  EXPECT_EQ(count("runner:exit:coin"), 1);
}

TEST_F(TriggerEvents, ACollectedCoinIsNotReportedAfterItsExit) {
  // The runner's own handling switches the coin off on enter, as the run does.
  struct Collector : Component {
    // Switches the coin off from inside the event, while the step is still reporting.
    void onTriggerEnter(Collider& other) override { other.sceneObject().setActive(false); }
  };
  record(staticBox("coin", {0, 0, 0}, {2, 2, 2}, true));
  Rigidbody& runner = ball("runner", {0, 0, 0});
  runner.setIsKinematic(true);
  runner.sceneObject().addComponent<Collector>();
  runSteps(3);
  // An overlap normally reports a stay in the same step as its enter. Here the coin is already off
  // by then, so the runner gets only the enter and the exit.
  EXPECT_EQ(entries("runner:"), (std::vector<std::string>{"runner:enter:coin", "runner:exit:coin"}));
}

// A recycled obstacle put ahead through the coin it stood on moves along the contact's
// normal, where Bullet's cached point would still look like an overlap: it leaves the coin
// in that very step, however the broadphase pairs.
class JumpingThrough : public ::testing::TestWithParam<bool> {};

TEST_P(JumpingThrough, LeavesInTheStepItJumped) {
  std::vector<std::string> journal;
  Engine engine;
  PhysicsSettings settings;
  // Settings are handed to the world when it is built, so each parameter needs a world of its own.
  settings.deferredBroadphase = GetParam();
  PhysicsWorld world(engine, settings);
  SceneObject& coin = engine.createObject("coin");
  // The coin covers z 0.5 to 2.5 and the crate -1 to 1, so they overlap by half a unit along z,
  // the direction of the later jump.
  coin.transform().setPosition({0, 0, 1.5f});
  coin.addComponent<SphereCollider>(1.0f).setIsTrigger(true);
  SceneObject& crate = engine.createObject("crate");
  crate.addComponent<BoxCollider>(Vec3{2, 2, 2}).setIsTrigger(true);
  auto& body = crate.addComponent<Rigidbody>();
  body.setIsKinematic(true);
  crate.addComponent<EventRecorder>(journal);
  auto step = [&] {
    // Repeats engine.step() until the world's step count has grown, so a frame without a physics
    // step cannot add a marker. Each "--" closes the events of one step.
    const auto target = world.stats().steps + 1;
    while (world.stats().steps < target) engine.step();
    journal.push_back("--");
  };
  step();
  step();
  crate.transform().setPosition({0, 0, 40});
  step();
  step();
  EXPECT_EQ(journal, (std::vector<std::string>{"crate:enter:coin", "crate:stay:coin", "--", "crate:stay:coin", "--",
                                               "crate:exit:coin", "--", "--"}));
}

// The names are used in the test's name, where the test framework accepts letters and digits but
// no spaces.
INSTANTIATE_TEST_SUITE_P(Pairing, JumpingThrough, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? std::string("AtTheStep") : std::string("AsThingsMove");
});

// The collider sits on the child and the body on the root, and both objects must hear the same
// enter.
TEST_F(TriggerEvents, AChildColliderReportsToItsObjectAndToItsBodysObject) {
  SceneObject& root = object("Player", {0, 0, 0});
  auto& body = root.addComponent<Rigidbody>();
  body.setIsKinematic(true);
  record(root);
  SceneObject& model = object("model", {0, 0, 0}, &root.transform());
  model.addComponent<CapsuleCollider>(0.5f, 2.0f);
  record(model);
  staticBox("Magnet", {0, 0, 5}, {2, 2, 2}, true);
  runSteps(1);
  root.transform().setPosition({0, 0, 5});
  runSteps(1);
  EXPECT_EQ(count("model:enter:Magnet"), 1);
  EXPECT_EQ(count("Player:enter:Magnet"), 1);
}

// The counterpart to StaticPairs: the box still has no body, but the trigger's object has one, and
// that is enough for a report.
TEST_F(TriggerEvents, ATriggerCarriedByABodyReportsStaticSolids) {
  SceneObject& root = object("Player", {0, 0, 0});
  root.addComponent<Rigidbody>().setIsKinematic(true);
  root.addComponent<SphereCollider>(1.0f).setIsTrigger(true);
  record(root);
  staticBox("Box005", {0, 0, 6}, {2, 2, 2});
  runSteps(1);
  // The sphere now covers z 4.5 to 6.5 and the box 5 to 7.
  root.transform().setPosition({0, 0, 5.5f});
  runSteps(1);
  EXPECT_EQ(count("Player:enter:Box005"), 1);
}

// The runner at full speed, 6 units per step, through three gates half a unit thick, each
// lying between two step positions.
struct SpeedCase {
  CollisionDetectionMode mode;
  std::vector<std::string> expectedEnters;
};

class FastRunner : public TriggerEvents, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FastRunner, CrossesThinTriggersAt300UnitsPerSecond) {
  // The gates are made out of order, so the order of creation cannot pass for the order of
  // crossing. The first pair names its type and the other braces take it from there.
  for (auto [name, z] : {std::pair{"gate2", 8.5f}, {"gate1", 3.0f}, {"gate3", 15.0f}})
    staticBox(name, {0, 0, z}, {6, 6, 0.5f}, true);
  SceneObject& o = object("runner", {0, 0, 0});
  o.addComponent<CapsuleCollider>(0.5f, 2.0f, 2);
  auto& body = o.addComponent<Rigidbody>();
  body.setUseGravity(false);
  body.setCollisionDetectionMode(GetParam().mode);
  record(o);
  for (int i = 0; i < 4; ++i) {
    // At 300 * 0.02 = 6 a step the runner stands at z 6, 12, 18 and 24, while the gates lie at 3,
    // 8.5 and 15. Discrete detection looks at those positions alone and sees none of them;
    // Continuous must find all three.
    body.setVelocity({0, 0, 300});
    runSteps(1);
  }
  EXPECT_EQ(entries("runner:enter"), GetParam().expectedEnters);
  // Each gate entered must also be left, and the step after gate3 gives its exit room to arrive.
  EXPECT_EQ(entries("runner:exit").size(), GetParam().expectedEnters.size());
}

INSTANTIATE_TEST_SUITE_P(Modes, FastRunner,
                         ::testing::Values(SpeedCase{CollisionDetectionMode::Discrete, {}},
                                           SpeedCase{
                                               CollisionDetectionMode::Continuous,
                                               {"runner:enter:gate1", "runner:enter:gate2", "runner:enter:gate3"}}));

TEST_F(TriggerEvents, AContinuousRunnerReportsTheWallItStopsAt) {
  SceneObject& o = object("runner", {0, 1, 0});
  o.addComponent<CapsuleCollider>(0.5f, 2.0f, 2);
  auto& body = o.addComponent<Rigidbody>();
  body.setUseGravity(false);
  body.setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  record(o);
  staticBox("coin", {0, 1, 3}, {1, 1, 0.5f}, true);
  staticBox("Box005", {0, 1, 9}, {10, 10, 0.5f});
  for (int i = 0; i < 4; ++i) {
    // The first step passes the coin at z 3 and ends near 6; the second would end at 12, beyond
    // the wall at 9. Setting the velocity again each step keeps driving the runner at the wall.
    body.setVelocity({0, 0, 300});
    runSteps(1);
  }
  const auto seen = entries("runner:");
  // Guards the index below: an empty journal fails here instead of being read out of range.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "runner:enter:coin");
  // One contact only, although the runner is pushed at the wall in more than one step.
  EXPECT_EQ(count("runner:contact:Box005"), 1);
  EXPECT_LT(body.position().z, 9.0f);
}

}  // namespace
}  // namespace velmora::testing
