#pragma once

#include "app/RunReport.h"
#include "platform/engine/base/Ref.h"

#include <array>

namespace velmora {
class App;
}

class HorseSelectionTween;
class PlyerMStright;

namespace velmora::cli {

// Watches a play frame by frame and keeps its report. Each frame it reads the game's
// live instances (the runner, its distance and coin counters, the run's boards, the
// menu's price tags) and a few counters; the sandboxes' records are read once, at the
// end. Nothing is allocated per frame: a run's record is added when the run begins.
class RunRecorder {
 public:
  explicit RunRecorder(App& app);

  // After every frame.
  void observe();
  // At the end of the play: closes a run still going and gathers the totals.
  RunReport finish(double wallSeconds);

  const RunReport& report() const { return report_; }

 private:
  void beginRun(PlyerMStright& runner);
  void followRun(PlyerMStright& runner);
  void endRun(const char* how);
  void watchMenu();

  App& app_;
  RunReport report_;
  int sceneLoads_ = 0;

  Ref<PlyerMStright> runner_;
  bool inRun_ = false;
  bool wasStopped_ = false;
  int lastKeys_ = 0;

  Ref<HorseSelectionTween> menu_;
  std::array<bool, 6> tagShown_{};
  int menuBalance_ = 0;
};

}  // namespace velmora::cli
