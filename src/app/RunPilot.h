#pragma once

#include "app/TrackScan.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::cli {

// The runner as the pilot sees it at the start of a frame.
struct RunnerView {
  float x = 0;           // the steered model, sideways
  float z = 0;           // along the track
  float groundY = 0;     // the running surface under it
  float speed = 90;      // forward, units per second
  bool grounded = true;  // the ground probe found the track
  float maxX = 25;       // steering limit either side
  float jumpSpeed = 75;  // upward speed a jump starts with
  float gravity = 250;
  float frameTime = 1.0f / 60;
};

// What the pilot wants this frame: where to steer (the tilt's target x) and whether to
// swipe up.
struct PilotDecision {
  float steerTo = 0;
  bool jump = false;
  int lane = 1;  // into TrackGeometry::kLanes
};

// Picks a lane and the moments to jump. For each lane it plays the next second and a
// half forward: the sideways path the tilt steering would take there (the runner moves
// a twentieth of the way to its target each frame), the hazards it would meet on that
// path, where a jump clears one, and the ground under it (the outer lanes end where the
// track narrows to its causeway). The lane that runs clear the longest wins, then the
// one with fewer jumps and more coins; the lane already chosen keeps a small lead so
// the runner does not waver.
class RunPilot {
 public:
  RunPilot();
  PilotDecision decide(const RunnerView& runner, const std::vector<TrackScan::Item*>& near);
  // Makes the pilot human: of the hazards coming into view, this share is noticed only
  // `lateSeconds` before the runner gets there. Which ones follows from the seed alone.
  void setAttention(std::uint64_t seed, float overlookedShare, float lateSeconds);
  // A new runner: forget the lane and the jump in progress.
  void reset();
  // How far ahead the pilot looks at this speed.
  static float lookAhead(float speed);

 private:
  static constexpr int kMaxFrames = 160;

  struct Plan {
    float clearFor = 0;  // distance until the first hit (the look-ahead when none)
    int jumps = 0;
    float value = 0;        // pickups met before the first hit
    float firstJumpAt = 0;  // where the first planned jump should start
    bool hasJump = false;
  };

  // The three lanes' sideways paths, worked out side by side: each is a chain of
  // dependent steps, and three chains at once keep the processor busy.
  void tracePaths(const RunnerView& r, int frames);
  Plan evaluate(const RunnerView& r, const std::vector<TrackScan::Item*>& near, int frames) const;
  bool overlaps(const RunnerView& r, const TrackScan::Item& item, int kFrom, int kTo, float margin) const;
  // The first ground piece under (x, z), or null where the track does not go on.
  const TrackScan::Item* groundUnder(float x, float z) const;
  // Whether a jump from `z0` carries the runner over the item.
  bool clears(const RunnerView& r, const TrackScan::Item& item, float z0) const;
  bool overlooked(const TrackScan::Item& item) const;

  std::array<std::array<float, kMaxFrames + 1>, 3> paths_{};
  // What the paths were traced from, and how far.
  struct TracedFrom {
    float x = 0;
    float share = 0;
    float maxX = 0;
  };
  TracedFrom tracedFrom_;
  int tracedFrames_ = -1;
  size_t lane_ = 0;  // the lane being weighed
  float pathAt(int k) const { return paths_[lane_][static_cast<size_t>(k)]; }
  // The ground pieces of this frame's items: every lane asks of them dozens of times
  // whether the track goes on under its path.
  std::vector<const TrackScan::Item*> ground_;
  std::uint64_t seed_ = 0;
  float overlookedShare_ = 0;
  float lateSeconds_ = 0;
  int target_ = 1;
  float jumpStart_ = 0;
  float jumpEnd_ = -1e9f;  // where the jump in progress comes down
};

}  // namespace velmora::cli
