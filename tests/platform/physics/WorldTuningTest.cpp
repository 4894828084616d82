// The world's tunings that spare Bullet work must not change what the game sees: standing
// kinematic bodies asleep (kinematicsSleep) and the exact sphere-box test for trigger pairs
// (exactTriggerSpheres). Each scenario runs in a world with the tuning and in one without
// it, and the events and the watched body's velocities must be the same.
#include "PhysicsFixture.h"

#include <functional>

namespace velmora::testing {
namespace {

// One world of its own, with the settings under test.
struct Stage {
  std::vector<std::string> journal;
  Engine engine;
  PhysicsWorld world;
  std::vector<std::string> velocities;  // of `watched` after every step
  Rigidbody* watched = nullptr;

  explicit Stage(PhysicsSettings settings) : world(engine, settings) {}

  SceneObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    SceneObject& o = engine.createObject(name);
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
      if (watched) {
        const Vec3 v = watched->velocity(), w = watched->angularVelocity();
        velocities.push_back(std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "/" +
                             std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.z));
      }
    }
  }
};

struct Scenario {
  const char* label;
  std::function<void(Stage&)> play;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.label; }

template <bool PhysicsSettings::*Tuning>
void expectTheSameWithAndWithout(const Scenario& scenario) {
  PhysicsSettings with, without;
  with.*Tuning = true;
  without.*Tuning = false;
  Stage tuned(with), plain(without);
  scenario.play(tuned);
  scenario.play(plain);
  EXPECT_EQ(tuned.journal, plain.journal);
  EXPECT_EQ(tuned.velocities, plain.velocities);
  // The scenario did report something, or the comparison shows nothing.
  EXPECT_NE(std::find_if(plain.journal.begin(), plain.journal.end(), [](const std::string& e) { return e[0] != '-'; }),
            plain.journal.end());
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
                   s.watched = &walker;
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
                   s.watched = &rock;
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
    ::testing::Values(
        Scenario{"a ball and its bite fall into the water and rest there",
                 [](Stage& s) {
                   s.box("ground", {0, -1, 0}, {20, 2, 20}, false);
                   s.box("water", {0, 0.5f, 0}, {6, 3, 6}, true);
                   Rigidbody& animal = s.ball("animal", {0, 6, 0}, true);
                   s.bite(animal);
                   s.watched = &animal;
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

}  // namespace
}  // namespace velmora::testing
