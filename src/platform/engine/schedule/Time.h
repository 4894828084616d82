#pragma once

#include <cstdint>

namespace velmora {

// The clocks of one running game. The game clock and deltaTime are scaled by the time
// scale and stand still while it is 0; the real clock always advances. In headless runs
// both advance by the fixed frame time, so a run is the same every time.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  // Scaled frame time; the fixed step length while fixed steps run.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Seconds of game clock since start (scaled).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  double realtimeSinceStartup() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  double time_ = 0;
  double fixedTime_ = 0;
  double realTime_ = 0;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  std::uint64_t fixedSteps_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace velmora
