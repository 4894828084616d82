// What the game scene costs: one frame with the runner alive and running through the
// track's content, and the placement of a segment ahead of it (the move, the theme switch
// and the physics world catching up with both).
#include "RunningGame.h"

#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"

#include <benchmark/benchmark.h>

namespace {

// A returning player's run, past the opening view and the pieces' first waits.
void loadGame(velmora::App& app) { runninggame::load(app); }

void BM_GameFrame(benchmark::State& state) {
  velmora::App app;
  loadGame(app);
  PlyerMStright* runner = PlyerMStright::mee.get();
  for (auto _ : state) {
    // Invulnerable to the common obstacles, so the frames measured are those of a run.
    runner->GameTesting = true;
    app.engine().step();
    if (runner->StopRun) {
      state.PauseTiming();
      app.engine().step();
      runner->restoreCartPos();
      state.ResumeTiming();
    }
  }
  state.counters["placements"] = runner->PlayerVelocity - 90;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlaceSegment(benchmark::State& state) {
  velmora::App app;
  loadGame(app);
  LoopTrackCs& loop = *LoopTrackCs::mee;
  velmora::Transform& a = loop.TrackGroup2[0]->transform();
  const velmora::Vec3 at = a.position();
  int placement = 0;
  for (auto _ : state) {
    // Back and forth by a segment, showing the next theme each time.
    ++placement;
    a.setPosition({at.x, at.y, at.z + ((placement & 1) ? loop.tempLength * 2 : 0)});
    loop.randomTheme = placement % Tracks::kThemeCount;
    loop.restOfThemes(loop.track1.themes);
    app.physics().syncTransforms();
  }
}
BENCHMARK(BM_PlaceSegment)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameWithPlacement(benchmark::State& state) {
  velmora::App app;
  loadGame(app);
  LoopTrackCs& loop = *LoopTrackCs::mee;
  PlyerMStright* runner = PlyerMStright::mee.get();
  for (auto _ : state) {
    state.PauseTiming();
    // The runner 150 before the segment ahead: this frame moves the other one beyond it.
    velmora::SceneObject* ahead = loop.TrackGroup2[static_cast<size_t>(loop.bool2 ? loop.tnum1 : loop.tnum0)].get();
    runner->transform().setPosition({0, -4, ahead->transform().position().z - 140});
    runner->GameTesting = true;
    if (runner->StopRun) runner->restoreCartPos();
    state.ResumeTiming();
    app.engine().step();
  }
}
BENCHMARK(BM_FrameWithPlacement)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// Loading "Game" over a game already in it, as the autoplay does after every run that
// goes back to the track: the old scene destroyed, the new one built, its records made,
// and the first frame's starts. Time: one load and its first frame.
void BM_LoadGameScene(benchmark::State& state) {
  velmora::App app;
  runninggame::load(app);
  for (auto _ : state) {
    app.engine().scenes().loadScene(SceneNames::Game);
    app.engine().step();  // the load takes effect at the end of the frame
    app.engine().step();  // the scene's first starts
  }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
