// Heap allocations of a steady-state frame of the running game. This program counts every
// allocation made through operator new (the counting allocator the tests use), so it is a
// program of its own: the count would weigh on the timings of the others.
#include "RunningGame.h"

#include "platform/app/App.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBlockFrames = 60;

// Time: one frame. Counters: allocations per frame over all blocks; the share of blocks
// of 60 frames that made none; the median and the most any block made. The blocks that
// allocate are those in which a segment is placed ahead and a theme's colliders come
// back into the physics world (their records are made afresh).
void BM_FrameAllocations(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  std::vector<double> blocks;
  blocks.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    size_t block = 0;
    {
      velmora::testing::AllocationCounter counter;
      for (int i = 0; i < kBlockFrames; ++i) runninggame::step(app);
      block = counter.count();
    }
    blocks.push_back(static_cast<double>(block));
    if (runninggame::runnerDown()) {
      state.PauseTiming();
      runninggame::revive(app);
      state.ResumeTiming();
    }
  }
  double total = 0;
  size_t quiet = 0;
  for (double b : blocks) {
    total += b;
    if (b == 0) ++quiet;
  }
  std::vector<double> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  state.counters["allocs_per_frame"] = total / static_cast<double>(blocks.size() * kBlockFrames);
  state.counters["quiet_block_share"] = static_cast<double>(quiet) / static_cast<double>(blocks.size());
  state.counters["median_block_allocs"] = sorted[sorted.size() / 2];
  state.counters["worst_block_allocs"] = sorted.back();
}
// 300 blocks: five minutes of game time, segment placements and theme switches included.
BENCHMARK(BM_FrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
