// Heap allocations of a steady-state frame of the running game. This program counts every
// allocation made through operator new (the counting allocator the tests use), so it is a
// program of its own: the count would weigh on the timings of the others.
//
// `frame_alloc_bench --where` prints the call stack of every allocation counted in a
// measured frame, with the block and the game time it fell in.
#include "RunningGame.h"

#include "app/Options.h"
#include "app/Session.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "run/PlyerMStright.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kBlockFrames = 60;
bool g_where = false;

using velmora::testing::AllocationCounter;

// One line per frame of each stack: the function (demangled when the program exports its
// symbols, as this one does) and the return address.
// Taken once the count is read: what the printing allocates is counted by no one.
struct Where {
  std::vector<AllocationCounter::Stack> stacks;
  size_t count = 0;
  void take(const AllocationCounter& counter) {
    count = counter.count();
    const auto kept = counter.stacks();
    stacks.assign(kept.begin(), kept.end());
  }
};

void printStacks(const Where& where, std::string_view what, double gameSeconds) {
  for (const AllocationCounter::Stack& s : where.stacks) {
    std::printf("allocation of %zu bytes in %.*s at %.2f s:\n", s.size, static_cast<int>(what.size()), what.data(),
                gameSeconds);
    char** names = backtrace_symbols(s.frames, s.depth);
    for (int i = 0; i < s.depth; ++i) {
      std::string line = names ? names[i] : "?";
      // "binary(mangled+0x1f) [0x...]": demangle the part between '(' and '+'.
      const auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
      if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
        const std::string mangled = line.substr(open + 1, plus - open - 1);
        int status = 0;
        if (char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status); plain && status == 0) {
          line = std::string(plain) + line.substr(plus);
          std::free(plain);
        }
      }
      // The offset in its module, for `addr2line -i -f -C -e <module> <offset>` (file,
      // line and the inlined calls).
      Dl_info info{};
      if (dladdr(s.frames[i], &info) && info.dli_fbase) {
        char offset[32];
        std::snprintf(offset, sizeof offset, " @%#zx",
                      static_cast<size_t>(reinterpret_cast<std::uintptr_t>(s.frames[i]) -
                                          reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1));
        line += offset;
      }
      std::printf("    %s\n", line.c_str());
      // The rest is the frame loop and the benchmark's own.
      if (line.find("velmora::Engine::step()") != std::string::npos) break;
    }
    std::free(names);
  }
  if (where.count > where.stacks.size())
    std::printf("(%zu more allocations without their stacks)\n", where.count - where.stacks.size());
}

struct Blocks {
  std::vector<double> counts;

  void report(benchmark::State& state) const {
    if (counts.empty()) {
      state.SkipWithError("no block of frames was measured");
      return;
    }
    double total = 0;
    size_t quiet = 0;
    for (double b : counts) {
      total += b;
      if (b == 0) ++quiet;
    }
    std::vector<double> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    const auto n = static_cast<double>(counts.size());
    state.counters["blocks"] = n;
    state.counters["allocs_per_frame"] = total / (n * kBlockFrames);
    state.counters["quiet_block_share"] = static_cast<double>(quiet) / n;
    state.counters["median_block_allocs"] = sorted[sorted.size() / 2];
    state.counters["worst_block_allocs"] = sorted.back();
  }
};

// Time: one frame. Counters: allocations per frame over all blocks; the share of blocks
// of 60 frames that made none; the median and the most any block made. The runner is
// invulnerable to the common obstacles, so this is one long run: segments placed ahead,
// themes switched, pickups taken, animals leaping. A block in which the run stopped (the
// runner fell, the save-me board came up) is left out of those and counted on its own.
void BM_FrameAllocations(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  Blocks blocks;
  blocks.counts.reserve(static_cast<size_t>(state.max_iterations));
  size_t stoppedBlocks = 0, worstStopped = 0;
  for (auto _ : state) {
    size_t block = 0;
    bool stopped = false;
    Where where;
    {
      AllocationCounter counter;
      for (int i = 0; i < kBlockFrames; ++i) {
        runninggame::step(app);
        stopped = stopped || runninggame::runnerDown();
      }
      block = counter.count();
      if (g_where) where.take(counter);
    }
    if (block && g_where)
      printStacks(where, stopped ? "a block of BM_FrameAllocations in which the run stopped" : "BM_FrameAllocations",
                  app.engine().time().time());
    if (stopped) {
      // The runner ran into what even the test runner cannot pass: the run's end and its
      // boards are not frames of a running game.
      ++stoppedBlocks;
      worstStopped = std::max(worstStopped, block);
    } else {
      blocks.counts.push_back(static_cast<double>(block));
    }
    if (runninggame::runnerDown()) {
      state.PauseTiming();
      runninggame::revive(app);
      state.ResumeTiming();
    }
  }
  blocks.report(state);
  state.counters["stopped_blocks"] = static_cast<double>(stoppedBlocks);
  state.counters["worst_stopped_block_allocs"] = static_cast<double>(worstStopped);
}
// 300 blocks: five minutes of game time, segment placements and theme switches included.
BENCHMARK(BM_FrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The command's autoplay from a fresh launch: the bot plays run after run, dies, takes
// or declines the save-me and goes back through the menus. Only the frames of a running
// game are measured: "Game" the active scene, its runner running, past the first second
// after the scene loaded. The menus, the loading scene, the scene loads, a stopped run's
// boards and the first second of each run are left out, and a block of 60 frames is
// taken only from frames of one run in a row. `range(0)` game seconds, `range(1)` the
// seed.
void BM_AutoplayAllocations(benchmark::State& state) {
  // A store of its own in the temporary directory, gone with the benchmark.
  const velmora::test::TempDir store;
  Blocks blocks;
  for (auto _ : state) {
    velmora::cli::Options options;
    options.seconds = static_cast<double>(state.range(0));
    options.seed = static_cast<std::uint64_t>(state.range(1));
    options.fresh = true;
    options.prefs = store / "prefs.sqlite";
    velmora::cli::Session session(options);
    std::ostringstream out, err;
    if (session.prepare(err) != velmora::cli::Session::kOk) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    velmora::App& app = session.app();
    const velmora::Time& time = app.engine().time();
    constexpr double kFrame = 1.0 / 60;
    constexpr std::uint64_t kWarmUpFrames = 60;
    int loads = -1;
    std::uint64_t loadedAt = 0;
    int frames = 0;
    AllocationCounter* counter = nullptr;
    std::optional<AllocationCounter> live;
    bool more = true;
    while (more) {
      auto& scenes = app.engine().scenes();
      const bool running = scenes.activeSceneName() == SceneNames::Game && !scenes.loadPending() &&
                           scenes.loadsCompleted() == loads && PlyerMStright::mee && !PlyerMStright::mee->StopRun &&
                           time.frameCount() >= loadedAt + kWarmUpFrames;
      if (!running && live) {
        live.reset();  // a block cut short by the run's end is not a block of 60
        counter = nullptr;
        frames = 0;
      }
      if (running && !live) {
        live.emplace();
        counter = &*live;
      }
      more = session.advance(time.realtimeSinceStartup() + kFrame / 2);
      if (scenes.loadsCompleted() != loads) {
        loads = scenes.loadsCompleted();
        loadedAt = time.frameCount();
        if (live) {  // the frame loaded a scene: not a frame of a running game
          live.reset();
          counter = nullptr;
          frames = 0;
        }
        continue;
      }
      if (counter && ++frames == kBlockFrames) {
        const size_t block = counter->count();
        Where where;
        if (g_where) where.take(*counter);
        live.reset();
        blocks.counts.push_back(static_cast<double>(block));
        if (block && g_where) printStacks(where, "BM_AutoplayAllocations", time.realtimeSinceStartup());
        counter = nullptr;
        frames = 0;
      }
    }
    live.reset();
    session.finish(out, err);
  }
  blocks.report(state);
}
// Ten minutes of play for three seeds; `--benchmark_filter=Autoplay.*/3600/` for an hour.
BENCHMARK(BM_AutoplayAllocations)
    ->Args({600, 1})
    ->Args({600, 7})
    ->Args({600, 42})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_AutoplayAllocations)->Args({3600, 1})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Our own option first, out of Google Benchmark's way.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--where") == 0)
      g_where = true;
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  if (g_where) AllocationCounter::keepStacks(true);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
