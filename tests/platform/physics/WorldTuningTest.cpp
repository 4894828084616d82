// The world's tunings that spare Bullet work must not change what the game sees. Each
// scenario runs in a world with the tuning and in one without it (everything else as the
// defaults have it), and the events and the watched bodies' velocities, to the last bit,
// must be the same.
#include "PhysicsFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace velmora::testing {
namespace {

// Switches its own object off when the runner touches it, as the runner takes a coin.
class TakenByRunner : public Component {
 public:
  void onTriggerEnter(Collider& other) override {
    if (other.sceneObject().name() == "runner") sceneObject().setActive(false);
  }
};

// One world of its own, with the settings under test.
struct Stage {
  std::vector<std::string> journal;
  Engine engine;
  PhysicsWorld world;
  std::vector<std::string> velocities;  // of the watched bodies after every step
  std::vector<Rigidbody*> watched;

  explicit Stage(PhysicsSettings settings) : world(engine, settings) {}

  SceneObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger, Transform* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>(size).setIsTrigger(trigger);
    o.addComponent<EventRecorder>(journal);
    return o;
  }
  // An obstacle as the track has them: a kinematic body with a trigger of its own.
  Rigidbody& obstacle(const std::string& name, Vec3 at) {
    SceneObject& o = box(name, at, {2, 2, 2}, true);
    auto& body = o.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    return body;
  }
  Rigidbody& ball(const std::string& name, Vec3 at, bool gravity = false) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>(0.5f);
    o.addComponent<EventRecorder>(journal);
    auto& body = o.addComponent<Rigidbody>();
    body.setUseGravity(gravity);
    return body;
  }
  SceneObject& coin(Vec3 at, Transform* parent = nullptr) {
    SceneObject& o = engine.createObject("coin" + std::to_string(static_cast<int>(at.z)), parent);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>(0.5f).setIsTrigger(true);
    o.addComponent<EventRecorder>(journal);
    o.addComponent<TakenByRunner>();
    return o;
  }
  // A leaping animal's bite: a trigger sphere carried inside the ball.
  void bite(Rigidbody& ball) {
    SceneObject& o = engine.createObject(ball.sceneObject().name() + "Bite", &ball.transform());
    o.addComponent<SphereCollider>(0.45f).setIsTrigger(true);
    o.addComponent<EventRecorder>(journal);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      const auto target = world.stats().steps + 1;
      while (world.stats().steps < target) engine.step();
      journal.push_back("-- step");
      std::string line;
      char number[32];
      for (const Rigidbody* b : watched)
        for (const Vec3 v : {b->velocity(), b->angularVelocity()})
          for (int k = 0; k < 3; ++k) {
            std::snprintf(number, sizeof number, "%a ", static_cast<double>(v[k]));
            line += number;
          }
      if (!watched.empty()) velocities.push_back(line);
    }
  }
};

struct Scenario {
  const char* label;
  std::function<void(Stage&)> play;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.label; }

template <class T>
void expectTheSameWithAndWithout(T PhysicsSettings::*tuning, T with, T without, const Scenario& scenario) {
  PhysicsSettings tunedSettings, plainSettings;
  tunedSettings.*tuning = with;
  plainSettings.*tuning = without;
  Stage tuned(tunedSettings), plain(plainSettings);
  scenario.play(tuned);
  scenario.play(plain);
  EXPECT_EQ(tuned.journal, plain.journal);
  EXPECT_EQ(tuned.velocities, plain.velocities);
  // The scenario did report something, or the comparison shows nothing.
  EXPECT_NE(std::find_if(plain.journal.begin(), plain.journal.end(), [](const std::string& e) { return e[0] != '-'; }),
            plain.journal.end());
}

template <bool PhysicsSettings::*Tuning>
void expectTheSameWithAndWithout(const Scenario& scenario) {
  expectTheSameWithAndWithout(Tuning, true, false, scenario);
}

class StandingKinematics : public ::testing::TestWithParam<Scenario> {};

TEST_P(StandingKinematics, ReportAsIfTheyNeverSlept) {
  expectTheSameWithAndWithout<&PhysicsSettings::kinematicsSleep>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, StandingKinematics,
    ::testing::Values(
        Scenario{"a static trigger moved out from under a standing obstacle and back",
                 [](Stage& s) {
                   s.obstacle("crate", {0, 0, 0});
                   SceneObject& water = s.box("water", {0, 0, 1}, {4, 4, 4}, true);
                   s.steps(5);
                   water.transform().setPosition({0, 0, 40});
                   s.steps(5);
                   water.transform().setPosition({0, 0, -1});
                   s.steps(5);
                 }},
        Scenario{"a static trigger switched off and on under a standing obstacle",
                 [](Stage& s) {
                   s.obstacle("crate", {0, 0, 0});
                   SceneObject& water = s.box("water", {0, 0, 1}, {4, 4, 4}, true);
                   s.steps(4);
                   water.setActive(false);
                   s.steps(4);
                   water.setActive(true);
                   s.steps(4);
                 }},
        Scenario{"an obstacle that walks, stands, and walks on into a trigger",
                 [](Stage& s) {
                   Rigidbody& walker = s.obstacle("walker", {0, 0, -10});
                   s.watched = {&walker};
                   s.box("snow", {0, 0, 6}, {4, 4, 4}, true);
                   for (int i = 0; i < 4; ++i) {
                     walker.transform().setPosition({0, 0, -10 + 2.0f * static_cast<float>(i + 1)});
                     s.steps(1);
                   }
                   s.steps(6);
                   for (int i = 0; i < 8; ++i) {
                     walker.transform().setPosition({0, 0, -2 + 2.0f * static_cast<float>(i + 1)});
                     walker.transform().setRotation(glm::angleAxis(0.1f * static_cast<float>(i), Vec3{0, 1, 0}));
                     s.steps(1);
                   }
                   s.steps(6);
                 }},
        Scenario{"a ball rolls through a standing obstacle's trigger",
                 [](Stage& s) {
                   s.obstacle("crate", {0, 0, 10});
                   Rigidbody& ball = s.ball("runner", {0, 0, 0});
                   for (int i = 0; i < 20; ++i) {
                     ball.setVelocity({0, 0, 50});
                     s.steps(1);
                   }
                 }},
        Scenario{"one standing obstacle put onto another, then taken off",
                 [](Stage& s) {
                   s.obstacle("log", {0, 0, 0});
                   Rigidbody& rock = s.obstacle("rock", {0, 0, 30});
                   s.watched = {&rock};
                   s.steps(4);
                   rock.transform().setPosition({0.5f, 0, 0});
                   s.steps(4);
                   rock.transform().setPosition({0, 0, 30});
                   s.steps(4);
                 }}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return "scene" + std::to_string(info.index); });

class TriggerSpheres : public ::testing::TestWithParam<Scenario> {};

TEST_P(TriggerSpheres, MeetBoxesAsTheGeneralTestHasThem) {
  expectTheSameWithAndWithout<&PhysicsSettings::exactTriggerSpheres>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TriggerSpheres,
    ::testing::Values(Scenario{"a ball and its bite fall into the water and rest there",
                               [](Stage& s) {
                                 s.box("ground", {0, -1, 0}, {20, 2, 20}, false);
                                 s.box("water", {0, 0.5f, 0}, {6, 3, 6}, true);
                                 Rigidbody& animal = s.ball("animal", {0, 6, 0}, true);
                                 s.bite(animal);
                                 s.watched = {&animal};
                                 s.steps(60);
                               }},
                      Scenario{"a ball with its bite crosses a turned trigger box",
                               [](Stage& s) {
                                 SceneObject& wood = s.box("wood", {0.4f, 0.3f, 10}, {3, 2, 2}, true);
                                 wood.transform().setEulerAngles({0, 35, 20});
                                 Rigidbody& runner = s.ball("runner", {0, 0, 0});
                                 s.bite(runner);
                                 for (int i = 0; i < 24; ++i) {
                                   runner.setVelocity({0, 0, 50});
                                   s.steps(1);
                                 }
                               }},
                      Scenario{"a ball grazes a trigger box's edge and corner",
                               [](Stage& s) {
                                 s.box("snow", {0, 0, 10}, {2, 2, 2}, true);
                                 Rigidbody& runner = s.ball("runner", {1.3f, 1.3f, 0});
                                 for (int i = 0; i < 24; ++i) {
                                   runner.setVelocity({0, 0, 25});
                                   s.steps(1);
                                 }
                               }}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return "scene" + std::to_string(info.index); });

// A stretch of run: a runner rolling under gravity from one piece of ground onto the next,
// taking coins on its way; coins brought back where they were and elsewhere; a recycled
// obstacle standing in the water that is put ahead through a coin and back; a walker
// crossing the lane; a branch of the track switched off and on again.
void aStretchOfRun(Stage& s) {
  s.box("groundA", {0, -1, 10}, {20, 2, 20}, false);
  s.box("groundB", {0, -1, 30}, {20, 2, 20}, false);
  s.box("water", {4, 0, 12}, {6, 3, 8}, true);
  Rigidbody& obstacle = s.obstacle("crate", {4, 0.5f, 12});
  SceneObject& walker = s.box("walker", {-6, 0.5f, 26}, {2, 2, 2}, true);
  SceneObject& branch = s.engine.createObject("branch");
  s.box("snow", {0, 1, 32}, {20, 4, 3}, true, &branch.transform());
  std::vector<SceneObject*> coins;
  for (int i = 0; i < 12; ++i) coins.push_back(&s.coin({0, 0.5f, 4.0f + 3.0f * static_cast<float>(i)}));
  s.coin({4, 0.5f, 14});  // under the obstacle's jump
  Rigidbody& runner = s.ball("runner", {0, 0.5f, 0}, true);
  s.watched = {&runner, &obstacle};
  for (int i = 0; i < 80; ++i) {
    runner.setVelocity({0, runner.velocity().y, 25});
    walker.transform().setPosition({-6 + 0.25f * static_cast<float>(i), 0.5f, 26});
    if (i == 20) obstacle.transform().setPosition({4, 0.5f, 16});  // through the coin at 14
    if (i == 24) obstacle.transform().setPosition({4, 0.5f, 12});
    if (i == 25) branch.setActive(false);
    if (i == 30) {
      coins[0]->setActive(true);                         // back where it was
      coins[1]->transform().setPosition({0, 0.5f, 30});  // moved while away
      coins[1]->setActive(true);
    }
    if (i == 45) branch.setActive(true);
    s.steps(1);
  }
}

// A kinematic body that carries only a trigger gains a solid collider, which a ball runs
// into, and loses it again.
void aKinematicBodyGainsASolid(Stage& s) {
  Rigidbody& cart = s.obstacle("cart", {0, 0, 10});
  Rigidbody& ball = s.ball("ball", {0, 0, 0});
  s.watched = {&cart, &ball};
  SceneObject* plank = nullptr;
  for (int i = 0; i < 40; ++i) {
    cart.transform().setPosition({0.1f * static_cast<float>(i), 0, 10});
    if (i < 25) ball.setVelocity({0, 0, 20});
    if (i == 5) plank = &s.box("plank", {0, 0, 8.5f}, {4, 4, 1}, false, &cart.transform());
    if (i == 30) plank->setActive(false);
    s.steps(1);
  }
}

// Balls under gravity on a floor roll into one another, so islands form and merge; one
// of them leaves the world and comes back, a stretch of floor goes and comes back (each
// reordering Bullet's array of objects), and an obstacle walks into the pile.
void aPileOfBalls(Stage& s) {
  s.box("floor", {0, -1, 10}, {30, 2, 30}, false);
  SceneObject& branch = s.engine.createObject("branch");
  s.box("step", {6, 0.25f, 10}, {4, 0.5f, 4}, false, &branch.transform());
  Rigidbody& a = s.ball("a", {0, 0.5f, 0}, true);
  Rigidbody& b = s.ball("b", {0, 0.5f, 6}, true);
  Rigidbody& c = s.ball("c", {0.3f, 0.5f, 9}, true);
  Rigidbody& crate = s.obstacle("crate", {-8, 0.5f, 9});
  s.watched = {&a, &b, &c, &crate};
  for (int i = 0; i < 90; ++i) {
    if (i < 30) a.setVelocity({0, a.velocity().y, 12});
    if (i == 20) b.sceneObject().setActive(false);
    if (i == 35) branch.setActive(false);
    if (i == 40) b.sceneObject().setActive(true);
    if (i == 55) branch.setActive(true);
    if (i >= 50) crate.transform().setPosition({-8 + 0.2f * static_cast<float>(i - 50), 0.5f, 9});
    s.steps(1);
  }
}

// Enough standing colliders for Bullet's upkeep of its tree of them to re-place more than
// one leaf a step: rows of coins on long ground, a runner rolling through them, and coins
// taken and put ahead again and again, so the tree takes in newly standing leaves all along.
void aLongRowOfCoins(Stage& s) {
  for (int i = 0; i < 4; ++i)
    s.box("ground" + std::to_string(i), {0, -1, 20.0f * static_cast<float>(i)}, {20, 2, 20}, false);
  std::vector<SceneObject*> coins;
  for (int i = 0; i < 80; ++i)
    for (float x : {-3.0f, 0.0f, 3.0f}) coins.push_back(&s.coin({x, 0.5f, 2.0f + 1.0f * static_cast<float>(i)}));
  Rigidbody& runner = s.ball("runner", {0, 0.5f, 0}, true);
  s.watched = {&runner};
  for (int i = 0; i < 90; ++i) {
    runner.setVelocity({0, runner.velocity().y, 20});
    if (i % 6 == 5) {
      // A coin behind the runner comes back a little ahead of it.
      SceneObject& c = *coins[static_cast<size_t>(3 * (i / 3) + 1)];
      c.transform().setPosition({0, 0.5f, runner.transform().position().z + 6});
      c.setActive(true);
    }
    s.steps(1);
  }
}

class BroadphaseBookkeeping : public ::testing::TestWithParam<Scenario> {};

TEST_P(BroadphaseBookkeeping, PairingAsThingsMoveReportsAsPairingAtTheStep) {
  expectTheSameWithAndWithout(&PhysicsSettings::deferredBroadphase, false, true, GetParam());
}

TEST_P(BroadphaseBookkeeping, LeavesReachingAheadReportAsTightOnes) {
  expectTheSameWithAndWithout(&PhysicsSettings::broadphasePrediction, 1.0f, 0.0f, GetParam());
}

TEST_P(BroadphaseBookkeeping, BoundsRefreshedOnceReportAsEveryStep) {
  expectTheSameWithAndWithout<&PhysicsSettings::boundsOnce>(GetParam());
}

TEST_P(BroadphaseBookkeeping, KinematicBodiesOutOfBulletReportAsInIt) {
  expectTheSameWithAndWithout<&PhysicsSettings::bodilessTriggers>(GetParam());
}

TEST_P(BroadphaseBookkeeping, ParkedCollidersReportAsTakenOut) {
  expectTheSameWithAndWithout<&PhysicsSettings::parkLeavers>(GetParam());
}

TEST_P(BroadphaseBookkeeping, IslandsOfBodiesAloneReportAsIslandsOfEverything) {
  expectTheSameWithAndWithout<&PhysicsSettings::islandsOfBodies>(GetParam());
}

TEST_P(BroadphaseBookkeeping, MovesWithinReachReportAsEveryMoveTold) {
  expectTheSameWithAndWithout(&PhysicsSettings::moverReach, PhysicsSettings{}.moverReach, 0.0f, GetParam());
}

TEST_P(BroadphaseBookkeeping, StandingTreeKeptLooserReportsAsKeptTight) {
  expectTheSameWithAndWithout(&PhysicsSettings::standingTreeUpkeep, 0, 1, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, BroadphaseBookkeeping,
                         ::testing::Values(Scenario{"a stretch of run", aStretchOfRun},
                                           Scenario{"a kinematic body gains a solid", aKinematicBodyGainsASolid},
                                           Scenario{"a pile of balls", aPileOfBalls},
                                           Scenario{"a long row of coins", aLongRowOfCoins}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return "scene" + std::to_string(info.index);
                         });

// Static colliders that move all the time, as the track's walkers, logs and boulders do,
// meeting bodies awake and asleep, turning back, and jumping away and back.
class MovingStatics : public ::testing::TestWithParam<Scenario> {};

TEST_P(MovingStatics, MovesWithinTheirReachReportAsEveryMoveTold) {
  PhysicsSettings everyMoveTold;
  everyMoveTold.moverReach = 0;
  Stage tuned{PhysicsSettings{}}, plain{everyMoveTold};
  GetParam().play(tuned);
  GetParam().play(plain);
  EXPECT_EQ(tuned.journal, plain.journal);
  EXPECT_EQ(tuned.velocities, plain.velocities);
  EXPECT_NE(std::find_if(plain.journal.begin(), plain.journal.end(), [](const std::string& e) { return e[0] != '-'; }),
            plain.journal.end());
  // Moves were kept from the broadphase, or the comparison shows nothing.
  EXPECT_GT(tuned.world.stats().movesWithinReach, 0u);
  EXPECT_EQ(plain.world.stats().movesWithinReach, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MovingStatics,
    ::testing::Values(Scenario{"a walker crosses the lane ahead of a rolling runner and walks back",
                               [](Stage& s) {
                                 SceneObject& walker = s.box("walker", {-8, 0, 10}, {2, 2, 2}, true);
                                 Rigidbody& runner = s.ball("runner", {0, 0, 0});
                                 s.watched = {&runner};
                                 for (int i = 0; i < 90; ++i) {
                                   runner.setVelocity({0, 0, 8});
                                   const float x = i < 40 ? -8 + 0.4f * static_cast<float>(i)
                                                          : 8 - 0.4f * static_cast<float>(i - 40);
                                   walker.transform().setPosition({x, 0, 10});
                                   s.steps(1);
                                 }
                               }},
                      Scenario{"a log swings to and fro over a standing obstacle",
                               [](Stage& s) {
                                 s.obstacle("crate", {0, 0, 0});
                                 SceneObject& log = s.box("log", {10, 0.5f, 0}, {6, 3, 3}, true);
                                 for (int i = 0; i < 120; ++i) {
                                   log.transform().setPosition({10 * std::cos(0.08f * static_cast<float>(i)), 0.5f, 0});
                                   s.steps(1);
                                 }
                               }},
                      Scenario{"a boulder bobs above a runner's lane, then jumps away and back",
                               [](Stage& s) {
                                 s.box("ground", {0, -1, 10}, {20, 2, 40}, false);
                                 SceneObject& boulder = s.box("boulder", {0, 6, 12}, {4, 4, 4}, true);
                                 Rigidbody& runner = s.ball("runner", {0, 0.5f, 0}, true);
                                 s.watched = {&runner};
                                 for (int i = 0; i < 100; ++i) {
                                   runner.setVelocity({0, runner.velocity().y, 5});
                                   float y = 2 + 5 * std::fabs(std::sin(0.1f * static_cast<float>(i)));
                                   float z = 12;
                                   if (i >= 60 && i < 70) z = 60;
                                   boulder.transform().setPosition({0, y, z});
                                   s.steps(1);
                                 }
                               }}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return "scene" + std::to_string(info.index); });

}  // namespace
}  // namespace velmora::testing
