// The velmora command's own autoplay, as the command runs it: a Session built from the
// command's options plays an hour of game time from launch, through the menus, the runs,
// the deaths and the save-me boards. Counters: game seconds played per wall second, and
// the resident memory of the process, sampled every game second from /proc/self/statm,
// over the first, the middle and the last minute of the hour and at its peak.
#include "app/Options.h"
#include "app/Session.h"
#include "platform/app/App.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A store of its own in the temporary directory, gone with the benchmark.
struct ScratchStore {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velmora-command-bench-" + std::to_string(getpid()));
  ScratchStore() { std::filesystem::create_directories(dir); }
  ~ScratchStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_AutoplayHour(benchmark::State& state) {
  const auto seconds = static_cast<double>(state.range(0));
  constexpr double kMinute = 60;
  ScratchStore store;
  double wall = 0, first = 0, middle = 0, last = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    velmora::cli::Options options;
    options.seconds = seconds;
    options.fresh = true;
    options.prefs = store.dir / "prefs.sqlite";
    velmora::cli::Session session(options);
    std::ostringstream out, err;
    if (session.prepare(err) != velmora::cli::Session::kOk) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    std::vector<double> rss;
    rss.reserve(static_cast<size_t>(seconds) + 1);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (double t = 1; session.advance(t); t += 1) rss.push_back(residentMiB());
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    rss.push_back(residentMiB());
    session.finish(out, err);
    const auto minute = std::min(rss.size(), static_cast<size_t>(kMinute));
    first = *std::max_element(rss.begin(), rss.begin() + static_cast<std::ptrdiff_t>(minute));
    last = *std::max_element(rss.end() - static_cast<std::ptrdiff_t>(minute), rss.end());
    const auto half = static_cast<std::ptrdiff_t>((rss.size() - minute) / 2);
    middle = *std::max_element(rss.begin() + half, rss.begin() + half + static_cast<std::ptrdiff_t>(minute));
    peak = *std::max_element(rss.begin(), rss.end());
    state.ResumeTiming();
  }
  state.counters["wall_s"] = wall;
  state.counters["game_s_per_wall_s"] = seconds / wall;
  state.counters["frame_us"] = wall / (seconds * 60) * 1e6;
  state.counters["rss_first_min_MiB"] = first;
  state.counters["rss_middle_min_MiB"] = middle;
  state.counters["rss_last_min_MiB"] = last;
  state.counters["rss_peak_MiB"] = peak;
}
BENCHMARK(BM_AutoplayHour)->Arg(3600)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// What writing the trace out at the end of every frame costs (a kill then loses at most
// the frame in progress) against leaving it in the buffer until the buffer fills: the
// same hour with a trace file, the two ways in turn, `range(1)` times each, since the
// machine's speed drifts over minutes. Medians of the wall times and their ratio.
void BM_TraceFlushEachFrame(benchmark::State& state) {
  const auto seconds = static_cast<double>(state.range(0));
  const auto pairs = static_cast<int>(state.range(1));
  ScratchStore store;
  std::vector<double> flushed, buffered;
  double traceMiB = 0;
  auto hour = [&](bool flushEachFrame) {
    velmora::cli::Options options;
    options.seconds = seconds;
    options.fresh = true;
    options.prefs = store.dir / "prefs.sqlite";
    options.trace = store.dir / "t.jsonl";
    velmora::cli::Session session(options);
    std::ostringstream out, err;
    if (session.prepare(err) != velmora::cli::Session::kOk) return -1.0;
    session.app().engine().trace().setFlushEveryFrame(flushEachFrame);
    const auto start = std::chrono::steady_clock::now();
    while (session.advance(seconds)) {
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    session.finish(out, err);
    traceMiB = static_cast<double>(std::filesystem::file_size(options.trace)) / (1024.0 * 1024.0);
    return wall;
  };
  for (auto _ : state) {
    for (int i = 0; i < pairs; ++i) {
      const double b = hour(false), f = hour(true);
      if (b < 0 || f < 0) {
        state.SkipWithError("the session could not start");
        return;
      }
      buffered.push_back(b);
      flushed.push_back(f);
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  state.counters["buffered_wall_s"] = median(buffered);
  state.counters["flushed_wall_s"] = median(flushed);
  state.counters["flushed/buffered"] = median(flushed) / median(buffered);
  state.counters["trace_MiB"] = traceMiB;
}
BENCHMARK(BM_TraceFlushEachFrame)->Args({3600, 5})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
