// A frame of the running game against its floor: the same colliders stepped in bare
// Bullet (RawBulletCopy), as many steps as the frame ran, plus one bare virtual call per
// active component. Frames and floor are measured side by side in one loop, a block of
// game frames and then the floor of the same frames, so the machine's noise falls on both
// alike; the figure to read is the ratio of the two.
#include "RawBulletCopy.h"
#include "RunningGame.h"

#include "platform/app/App.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// One second of game time: 50 fixed steps, so every block holds the same physics.
constexpr int kBlockFrames = 60;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The components a frame of the game has to consider: enabled, on active objects.
std::vector<velmora::Component*> activeComponents(const velmora::App& app) {
  std::vector<velmora::Component*> out;
  for (const auto& o : app.engine().objects())
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled()) out.push_back(c.get());
  return out;
}

// A bare virtual call on each: executionOrder() is a one-line override or the base's,
// reached through the component's own vtable where it lies in memory.
[[gnu::noinline]] int callEach(const std::vector<velmora::Component*>& components) {
  int sum = 0;
  for (const velmora::Component* c : components) sum += c->executionOrder();
  return sum;
}

void BM_FloorStep(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  RawBulletCopy floor(app.physics());
  for (auto _ : state) floor.step();
  state.counters["objects"] = floor.collisionObjects();
}
BENCHMARK(BM_FloorStep)->Unit(benchmark::kMicrosecond);

void BM_FloorCalls(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  const auto components = activeComponents(app);
  for (auto _ : state) benchmark::DoNotOptimize(callEach(components));
  state.counters["components"] = static_cast<double>(components.size());
}
BENCHMARK(BM_FloorCalls)->Unit(benchmark::kMicrosecond);

// Frames of the running game against their floor, block by block. The run moves through
// themes as it goes, so the floor is copied from the game's world afresh whenever the
// world has changed since the last copy (a segment placed, colliders in or out), and is
// stepped a second before it is timed, so Bullet has found its pairs: frame and floor
// always hold the same colliders. Time: one frame of the game (the median block over its
// 60 frames). Counters: the floor of a frame, its two parts, and frame / floor.
void frameAgainstFloor(benchmark::State& state, velmora::App& app) {
  constexpr int kFloorWarmSteps = 50;
  std::unique_ptr<RawBulletCopy> floor;
  int copiedColliders = -1;
  float copiedSpeed = -1;
  std::vector<double> frames, floors, steps, calls, ratios, componentCounts, colliderCounts;
  for (auto _ : state) {
    if (copiedColliders != app.physics().stats().colliders || copiedSpeed != runninggame::runnerSpeed()) {
      app.physics().syncTransforms();
      floor.reset();
      floor = std::make_unique<RawBulletCopy>(app.physics());
      for (int i = 0; i < kFloorWarmSteps; ++i) floor->step();
      copiedColliders = app.physics().stats().colliders;
      copiedSpeed = runninggame::runnerSpeed();
    }
    const auto components = activeComponents(app);
    const auto stepsBefore = app.physics().stats().steps;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) runninggame::step(app);
    const auto t1 = Clock::now();
    const auto stepped = app.physics().stats().steps - stepsBefore;
    for (std::uint64_t i = 0; i < stepped; ++i) floor->step();
    const auto t2 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) benchmark::DoNotOptimize(callEach(components));
    const auto t3 = Clock::now();
    frames.push_back(micros(t1 - t0) / kBlockFrames);
    steps.push_back(micros(t2 - t1) / kBlockFrames);
    calls.push_back(micros(t3 - t2) / kBlockFrames);
    floors.push_back(steps.back() + calls.back());
    ratios.push_back(frames.back() / floors.back());
    componentCounts.push_back(static_cast<double>(components.size()));
    colliderCounts.push_back(floor->collisionObjects());
    state.SetIterationTime(micros(t1 - t0) / kBlockFrames * 1e-6);
    if (runninggame::runnerDown()) runninggame::revive(app);
  }
  state.counters["frame_us"] = median(frames);
  state.counters["floor_us"] = median(floors);
  state.counters["floor_step_us"] = median(steps);
  state.counters["floor_calls_us"] = median(calls);
  // Each block's frame against its own floor, the median of those ratios.
  state.counters["frame/floor"] = median(ratios);
  state.counters["components"] = median(componentCounts);
  state.counters["colliders"] = median(colliderCounts);
}

void BM_FrameAgainstFloor(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  frameAgainstFloor(state, app);
}
// 300 blocks: five minutes of game time, segment placements included.
BENCHMARK(BM_FrameAgainstFloor)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same with every theme holding 1, 4 or 16 times its colliders: the frame should grow
// no faster than what is switched on, and the themes switched off should cost nothing.
void BM_FrameContentScale(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  const int added = runninggame::multiplyColliders(app, static_cast<int>(state.range(0)));
  frameAgainstFloor(state, app);
  state.counters["colliders_added"] = added;
  state.counters["objects"] = static_cast<double>(app.engine().objectCount());
}
// Two minutes of game time each.
BENCHMARK(BM_FrameContentScale)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace
