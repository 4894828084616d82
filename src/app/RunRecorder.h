#pragma once

#include "app/RunReport.h"
#include "core/RunEvents.h"
#include "platform/engine/base/Ref.h"

#include <array>

namespace velmora {
class App;
}

class HorseSelectionTween;

namespace velmora::cli {

// Keeps the report of a play. The runs come from the run's events as the game raises
// them; after every frame it counts the scene loads and watches the menu's price tags;
// the store and the sandboxes' records are read once, at the end. Nothing is allocated
// per frame: a run's record is added when the run begins.
class RunRecorder : public RunListener {
 public:
  // Listens to `events` from now on; `events` outlives the recorder.
  RunRecorder(App& app, RunEvents& events);
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // After every frame.
  void observe();
  // At the end of the play: closes a run still going and gathers the totals.
  RunReport finish(double wallSeconds);

  const RunReport& report() const { return report_; }

  void runBegan(const RunBegan& e) override;
  void coinCollected(const CoinCollected& e) override;
  void runnerDied(const RunnerDied& e) override;
  void saveMeTaken(const SaveMeTaken& e) override;
  void runRecorded(const RunRecorded& e) override;
  void runEnded(const RunEnded& e) override;

 private:
  void endRun(std::string_view how, double at);
  void watchMenu();

  App& app_;
  RunEvents& events_;
  RunReport report_;
  int sceneLoads_ = 0;
  bool inRun_ = false;

  Ref<HorseSelectionTween> menu_;
  std::array<bool, 6> tagShown_{};
  int menuBalance_ = 0;
};

}  // namespace velmora::cli
