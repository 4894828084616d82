// What telling the run's events costs. A raise against no hub (a game nobody follows), a
// hub nobody listens to, and one to three listeners that only count; then frames of the
// running game without a hub and with one and a counting listener, with how many events
// a frame raises on average. The cost an event adds to a frame is about the raise's time
// times the events per frame.
#include "RunningGame.h"

#include "core/RunEvents.h"
#include "platform/app/App.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Tally : RunListener {
  long events = 0;
  void runBegan(const RunBegan&) override { ++events; }
  void coinCollected(const CoinCollected&) override { ++events; }
  void runnerDied(const RunnerDied&) override { ++events; }
  void saveMeTaken(const SaveMeTaken&) override { ++events; }
  void runRecorded(const RunRecorded&) override { ++events; }
  void runEnded(const RunEnded&) override { ++events; }
};

// As a run's component raises: through a Ref that is null when no hub was found.
void BM_RaiseWithoutAHub(benchmark::State& state) {
  velmora::Ref<RunEvents> events;
  benchmark::DoNotOptimize(&events);
  int coins = 0;
  for (auto _ : state) {
    ++coins;
    if (events) events->raise(CoinCollected{.coins = coins});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RaiseWithoutAHub);

// A coin told to 0 ... 3 listeners.
void BM_RaiseACoin(benchmark::State& state) {
  velmora::Engine engine;
  RunEvents hub(engine);
  velmora::Ref<RunEvents> events(&hub);
  std::vector<std::unique_ptr<Tally>> listeners;
  for (int i = 0; i < state.range(0); ++i) hub.listen(*listeners.emplace_back(std::make_unique<Tally>()));
  int coins = 0;
  for (auto _ : state) {
    ++coins;
    if (events) events->raise(CoinCollected{.coins = coins});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RaiseACoin)->DenseRange(0, 3);

// Frames of the running game; with a hub and a listener when the argument is 1.
void BM_RunFrame(benchmark::State& state) {
  velmora::App app;
  std::unique_ptr<RunEvents> hub;
  Tally tally;
  if (state.range(0) == 1) {
    hub = std::make_unique<RunEvents>(app.engine());
    hub->listen(tally);
  }
  runninggame::load(app);
  const long before = tally.events;
  for (auto _ : state) {
    runninggame::step(app);
    if (runninggame::runnerDown()) {
      state.PauseTiming();
      runninggame::revive(app);
      state.ResumeTiming();
    }
  }
  state.counters["events_per_frame"] =
      benchmark::Counter(static_cast<double>(tally.events - before) / static_cast<double>(state.iterations()));
  if (hub) hub->stopListening(tally);
}
BENCHMARK(BM_RunFrame)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace
