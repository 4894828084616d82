// Cost of one frame of the tween service with N tweens running: the per-frame work of a
// busy menu (every board sliding and fading at once), and then some.
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace velmora;

void BM_TweenUpdate(benchmark::State& state) {
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  std::vector<SceneObject*> objects;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = engine.createObject("tex");
    o.addComponent<GuiTexture>();
    objects.push_back(&o);
  }
  TweenService& tweens = engine.tweens();
  // Tweens far longer than the run, so every iteration advances all of them.
  for (SceneObject* o : objects) {
    tweens.moveTo(o, {{"x", 0.9f}, {"y", 0.1f}, {"time", 1e6f}, {"easetype", "easeOutQuint"}});
    tweens.fadeTo(o, {{"alpha", 0.0f}, {"time", 1e6f}, {"easetype", "easeincubic"}});
  }
  engine.step();
  for (auto _ : state) {
    engine.step();
    benchmark::DoNotOptimize(objects.front()->transform().position());
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_TweenUpdate)->Arg(16)->Arg(128)->Arg(1024);

}  // namespace
