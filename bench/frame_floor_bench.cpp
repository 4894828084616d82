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
  for (const auto& o : app.objects())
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

// Time: one frame of the game (the median block over its 60 frames). Counters: the
// floor of a frame, its two parts, and frame / floor.
void BM_FrameAgainstFloor(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  RawBulletCopy floor(app.physics());
  const auto components = activeComponents(app);
  std::vector<double> frames, floors, steps, calls;
  for (auto _ : state) {
    const auto stepsBefore = app.physics().stats().steps;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) runninggame::step(app);
    const auto t1 = Clock::now();
    const auto stepped = app.physics().stats().steps - stepsBefore;
    for (std::uint64_t i = 0; i < stepped; ++i) floor.step();
    const auto t2 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) benchmark::DoNotOptimize(callEach(components));
    const auto t3 = Clock::now();
    frames.push_back(micros(t1 - t0) / kBlockFrames);
    steps.push_back(micros(t2 - t1) / kBlockFrames);
    calls.push_back(micros(t3 - t2) / kBlockFrames);
    floors.push_back(steps.back() + calls.back());
    state.SetIterationTime(micros(t1 - t0) / kBlockFrames * 1e-6);
    if (runninggame::runnerDown()) runninggame::revive(app);
  }
  const double frame = median(frames), floorFrame = median(floors);
  state.counters["frame_us"] = frame;
  state.counters["floor_us"] = floorFrame;
  state.counters["floor_step_us"] = median(steps);
  state.counters["floor_calls_us"] = median(calls);
  state.counters["frame/floor"] = frame / floorFrame;
  state.counters["components"] = static_cast<double>(components.size());
  state.counters["colliders"] = app.physics().stats().colliders;
}
// 300 blocks: five minutes of game time, segment placements included.
BENCHMARK(BM_FrameAgainstFloor)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
