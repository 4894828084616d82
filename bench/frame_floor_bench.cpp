// A frame of the running game against its floors, measured side by side in one loop, so
// the machine's noise falls on all alike; the figures to read are the ratios.
//
// The floor (MovingBulletFloor): the same colliders in Bullet alone, moving as the game
// moves them, with the ground ray, the contact walk and the pickups' turns, tuned as well
// as a hand-written world could be. The still floor (RawBulletCopy, the older measure): a
// copy of the same colliders that holds still but for the runner, plus one bare virtual
// call per active component; it leaves out what moves, so it is the lower of the two.
#include "MovingBulletFloor.h"
#include "RawBulletCopy.h"
#include "RunningGame.h"

#include "platform/app/App.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/LoopTrackCs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// One second of game time: 50 fixed steps, so every block holds the same physics.
constexpr int kBlockFrames = 60;
// The floor is copied afresh for every block and played this long before it is timed.
constexpr double kFloorWarmSeconds = 1.0;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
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

// The themes switched on, the two segments' in name order: "Desert+Meadow".
std::string themePair() {
  std::vector<std::string> names;
  if (const LoopTrackCs* loop = LoopTrackCs::mee.get())
    for (const Tracks* tracks : {&loop->track1, &loop->track2})
      for (const auto& theme : tracks->themes)
        if (theme && theme->activeSelf()) names.push_back(theme->name());
  std::sort(names.begin(), names.end());
  std::string pair;
  for (const auto& n : names) pair += (pair.empty() ? "" : "+") + n;
  return pair.empty() ? "none" : pair;
}

void BM_FloorStep(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  RawBulletCopy floor(app.physics());
  for (auto _ : state) floor.step();
  state.counters["objects"] = floor.collisionObjects();
}
BENCHMARK(BM_FloorStep)->Unit(benchmark::kMicrosecond);

void BM_MovingFloorFrame(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  MovingBulletFloor floor(app, kFloorWarmSeconds);
  for (auto _ : state) floor.frame();
  state.counters["objects"] = floor.collisionObjects();
  state.counters["turning"] = floor.turningPickups();
}
BENCHMARK(BM_MovingFloorFrame)->Unit(benchmark::kMicrosecond);

struct Block {
  std::string pair;
  double frame, floor, still, stillStep, stillCalls;
  double components, colliders;
};

// Frames of the running game against their floors, block by block. Before each block the
// floor is copied from the game's world as it stands and played up to the same moment;
// the still floor is copied whenever the world has changed since its last copy. Then the
// game plays 60 frames, the floor plays 60 frames, and the still floor steps as often as
// the game did. Time: one frame of the game (the median block). Counters: the floors of a
// frame and frame / floor, the median of each block's own ratio, over all blocks and for
// each pair of themes the two segments showed.
void frameAgainstFloors(benchmark::State& state, velmora::App& app) {
  constexpr int kStillWarmSteps = 50;
  std::unique_ptr<RawBulletCopy> still;
  int copiedColliders = -1;
  float copiedSpeed = -1;
  std::vector<Block> blocks;
  std::vector<double> componentCounts, colliderCounts;
  for (auto _ : state) {
    if (copiedColliders != app.physics().stats().colliders || copiedSpeed != runninggame::runnerSpeed()) {
      app.physics().syncTransforms();
      still.reset();
      still = std::make_unique<RawBulletCopy>(app.physics());
      for (int i = 0; i < kStillWarmSteps; ++i) still->step();
      copiedColliders = app.physics().stats().colliders;
      copiedSpeed = runninggame::runnerSpeed();
    }
    const std::string pair = themePair();
    const auto components = activeComponents(app);
    MovingBulletFloor floor(app, kFloorWarmSeconds);
    const auto stepsBefore = app.physics().stats().steps;
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) runninggame::step(app);
    const auto t1 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) floor.frame();
    const auto t2 = Clock::now();
    const auto stepped = app.physics().stats().steps - stepsBefore;
    for (std::uint64_t i = 0; i < stepped; ++i) still->step();
    const auto t3 = Clock::now();
    for (int i = 0; i < kBlockFrames; ++i) benchmark::DoNotOptimize(callEach(components));
    const auto t4 = Clock::now();
    const double stillStep = micros(t3 - t2) / kBlockFrames, stillCalls = micros(t4 - t3) / kBlockFrames;
    blocks.push_back({pair, micros(t1 - t0) / kBlockFrames, micros(t2 - t1) / kBlockFrames, stillStep + stillCalls,
                      stillStep, stillCalls, static_cast<double>(components.size()),
                      static_cast<double>(floor.collisionObjects())});
    componentCounts.push_back(static_cast<double>(components.size()));
    colliderCounts.push_back(floor.collisionObjects());
    state.SetIterationTime(micros(t1 - t0) / kBlockFrames * 1e-6);
    if (runninggame::runnerDown()) runninggame::revive(app);
  }
  auto column = [&](double Block::*field, const std::string& onlyPair = {}) {
    std::vector<double> out;
    for (const Block& b : blocks)
      if (onlyPair.empty() || b.pair == onlyPair) out.push_back(b.*field);
    return out;
  };
  auto ratios = [&](double Block::*floorField, const std::string& onlyPair = {}) {
    std::vector<double> out;
    for (const Block& b : blocks)
      if (onlyPair.empty() || b.pair == onlyPair) out.push_back(b.frame / (b.*floorField));
    return out;
  };
  state.counters["frame_us"] = median(column(&Block::frame));
  state.counters["floor_us"] = median(column(&Block::floor));
  state.counters["frame/floor"] = median(ratios(&Block::floor));
  state.counters["still_floor_us"] = median(column(&Block::still));
  state.counters["still_step_us"] = median(column(&Block::stillStep));
  state.counters["still_calls_us"] = median(column(&Block::stillCalls));
  state.counters["frame/still_floor"] = median(ratios(&Block::still));
  std::map<std::string, int> pairs;
  for (const Block& b : blocks) ++pairs[b.pair];
  for (const auto& [pair, count] : pairs) {
    state.counters["frame/floor " + pair] = median(ratios(&Block::floor, pair));
    state.counters["blocks " + pair] = count;
    state.counters["frame_us " + pair] = median(column(&Block::frame, pair));
    state.counters["floor_us " + pair] = median(column(&Block::floor, pair));
    state.counters["components " + pair] = median(column(&Block::components, pair));
    state.counters["colliders " + pair] = median(column(&Block::colliders, pair));
  }
  state.counters["components"] = median(componentCounts);
  state.counters["colliders"] = median(colliderCounts);
}

void BM_FrameAgainstFloor(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  frameAgainstFloors(state, app);
}
// 300 blocks: five minutes of game time, segment placements included.
BENCHMARK(BM_FrameAgainstFloor)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same with every theme holding 1, 4 or 16 times its colliders: the frame should grow
// no faster than what is switched on, and the themes switched off should cost nothing.
void BM_FrameContentScale(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  const int added = runninggame::multiplyColliders(app, static_cast<int>(state.range(0)));
  frameAgainstFloors(state, app);
  state.counters["colliders_added"] = added;
  state.counters["objects"] = static_cast<double>(app.engine().objectCount());
}
// Two minutes of game time each.
BENCHMARK(BM_FrameContentScale)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(120)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
