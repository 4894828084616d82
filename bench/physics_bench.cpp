// Cost of the physics world with the run's colliders: two track segments of five themes,
// one theme active per segment, one dynamic runner. Each case runs with Bullet as it comes
// (settings 0), with static colliders asleep and no forced bounds updates (1), and with
// the layer's defaults (2).

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr float kSegmentLength = 4766;
constexpr int kThemes = 5;
constexpr float kLanes[3] = {10, 0, -10};

PhysicsSettings settingsCase(int index) {
  switch (index) {
    case 0:
      return PhysicsSettings::bulletDefaults();
    case 1: {
      PhysicsSettings s = PhysicsSettings::bulletDefaults();
      s.staticsAsleep = true;
      s.forceUpdateAllAabbs = false;
      return s;
    }
    default:
      return {};
  }
}

// 150 colliders per theme at 1x: 90 coins, 30 obstacle and weather volumes, 30 ground
// boxes, laid out along the segment.
struct RunScene {
  explicit RunScene(int factor, int settings) : world(engine, settingsCase(settings)) {
    const int coins = 90 * factor, volumes = 30 * factor, grounds = 30 * factor;
    for (int s = 0; s < 2; ++s) {
      SceneObject& segment = engine.createObject("segment" + std::to_string(s));
      segment.transform().setPosition({0, 0, kSegmentLength * s});
      segments.push_back(&segment);
      std::vector<SceneObject*> themes;
      for (int t = 0; t < kThemes; ++t) {
        SceneObject& theme = engine.createObject("theme" + std::to_string(t), &segment.transform());
        const float spacing = kSegmentLength / static_cast<float>(coins);
        for (int i = 0; i < coins; ++i) {
          SceneObject& coin = engine.createObject("coin", &theme.transform());
          coin.setTag("Coin");
          coin.transform().setLocalPosition({kLanes[i % 3], 1, spacing * i});
          coin.addComponent<SphereCollider>(1.0f).setIsTrigger(true);
        }
        for (int i = 0; i < volumes; ++i) {
          SceneObject& v = engine.createObject("obstacle", &theme.transform());
          v.setTag("Obstacle");
          v.transform().setLocalPosition({kLanes[(i + 1) % 3], 2, kSegmentLength * (i + 0.5f) / volumes});
          v.addComponent<BoxCollider>(Vec3{4, 4, 1}).setIsTrigger(true);
        }
        const float groundLength = kSegmentLength / static_cast<float>(grounds);
        for (int i = 0; i < grounds; ++i) {
          SceneObject& g = engine.createObject("ground", &theme.transform());
          g.setTag("Ground");
          g.transform().setLocalPosition({0, -0.5f, groundLength * (i + 0.5f)});
          g.addComponent<BoxCollider>(Vec3{60, 1, groundLength});
        }
        theme.setActive(t == 0);
        themes.push_back(&theme);
      }
      this->themes.push_back(themes);
    }
    SceneObject& r = engine.createObject("Player");
    r.setTag("Player");
    r.transform().setPosition({0, 1.5f, 50});
    r.addComponent<CapsuleCollider>(1.0f, 3.0f);
    runner = &r.addComponent<Rigidbody>();
    runner->setConstraints(kFreezeRotation);
    runner->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    world.syncTransforms();
    for (int i = 0; i < 50; ++i) step();  // settle onto the ground
  }

  void step() {
    // Stay on segment A so the runner always has ground and coins about it.
    if (runner->transform().position().z > kSegmentLength - 200) runner->transform().setPosition({0, 1.5f, 50});
    runner->setVelocity({0, runner->velocity().y, 90});
    world.fixedStep(Time::kFixedDeltaTime);
  }

  Engine engine;
  PhysicsWorld world;
  std::vector<SceneObject*> segments;
  std::vector<std::vector<SceneObject*>> themes;
  Rigidbody* runner = nullptr;
};

void label(benchmark::State& state, const RunScene& scene) {
  state.counters["active"] = scene.world.stats().colliders;
  state.SetLabel(state.range(1) == 0 ? "bullet defaults" : state.range(1) == 1 ? "statics asleep" : "tuned");
}

// One physics step with the run's colliders.
void BM_Step(benchmark::State& state) {
  RunScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) scene.step();
  label(state, scene);
}

// Re-placing a segment (its active theme moves with it) and the step that follows.
void BM_SegmentMove(benchmark::State& state) {
  RunScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Transform& segment = scene.segments[1]->transform();
  float z = kSegmentLength;
  for (auto _ : state) {
    z = z == kSegmentLength ? 2 * kSegmentLength : kSegmentLength;
    segment.setPosition({0, 0, z});
    scene.step();
  }
  label(state, scene);
  state.counters["moved"] = (scene.world.stats().colliders - 1) / 2;
}

// Switching the theme of a segment: one theme off, the next on, and the step that follows.
void BM_ThemeSwitch(benchmark::State& state) {
  RunScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& themes = scene.themes[1];
  int active = 0;
  for (auto _ : state) {
    themes[static_cast<size_t>(active)]->setActive(false);
    active = (active + 1) % kThemes;
    themes[static_cast<size_t>(active)]->setActive(true);
    scene.step();
  }
  label(state, scene);
  state.counters["switched"] = (scene.world.stats().colliders - 1) / 2;
}

void cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"perTheme", "settings"});
  for (int factor : {1, 4, 16})
    for (int settings : {0, 1, 2}) b->Args({factor, settings});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Step)->Apply(cases);
BENCHMARK(BM_SegmentMove)->Apply(cases);
BENCHMARK(BM_ThemeSwitch)->Apply(cases);

}  // namespace
}  // namespace velmora
