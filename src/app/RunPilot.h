#pragma once

#include "app/TrackScan.h"

#include <array>
#include <cstdint>
#include <string>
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

  // For tests: every decision is also worked out the plain way, each lane's plan from the
  // items themselves along paths traced afresh, and the two compared to the bit. The
  // first difference is kept (empty while they agree).
  void checkEachDecision(bool on) { checking_ = on; }
  std::uint64_t decisionsChecked() const { return decisionsChecked_; }
  const std::string& firstDifference() const { return firstDifference_; }

 private:
  static constexpr int kMaxFrames = 160;
  // Frames between ground samples along a path.
  static constexpr int kGroundSampleFrames = 2;
  static constexpr int kMaxSamples = kMaxFrames / kGroundSampleFrames + 1;

  struct Plan {
    float clearFor = 0;  // distance until the first hit (the look-ahead when none)
    int jumps = 0;
    float value = 0;        // pickups met before the first hit
    float firstJumpAt = 0;  // where the first planned jump should start
    bool hasJump = false;
  };

  // What an item in view means to a lane, worked out once a frame from the item: all but
  // the lane's own path is the same for the three, so each lane's walk reads these plain
  // values and its path, not the items.
  struct Sighting {
    enum class Motion : std::uint8_t { Still, Moves, Leaps };
    int kFrom = 0;  // the frames the runner spends beside it
    int kTo = 0;
    float x = 0;  // box centre and velocity, across and up
    float vx = 0;
    float y = 0;
    float vy = 0;
    float halfY = 0;
    float reach = 0;      // how near the runner's centre may come across
    float value = 0;      // a pickup's worth
    float jumpFrom = 0;   // a hazard's best take-off ...
    float jumpBy = 0;     // ... and the last that clears it
    float blockedAt = 0;  // where a lane that meets it ends
    Motion motion = Motion::Still;
    bool pickup = false;
    bool cleared = false;   // by the jump in progress
    bool jumpable = false;  // a take-off window exists
  };
  struct Piece {
    float x, z, halfX, halfZ;
    int first, end;  // the ground samples along its length, while they come in order
  };
  // A traced path, frame by frame.
  struct Path {
    const float* first = nullptr;
    size_t stride = 1;
    float operator[](int k) const { return first[static_cast<size_t>(k) * stride]; }
  };
  // Which way a traced path goes across: one that never turns back (and holds no NaN)
  // stays between its ends over any stretch of frames.
  struct Heading {
    bool rises = true;
    bool falls = true;
    bool oneWay() const { return rises || falls; }
  };

  // The three lanes' sideways paths from the runner's x. The runner follows the pilot's
  // own plan to the bit, so next frame it starts where the lane it heads for is a frame
  // on: that lane's path is the same one a frame shorter, and the others' are traced now
  // from there too, and from each of the frames after up to the last start. A trace is a
  // chain of dependent steps the processor waits on, and the chains for the frames ahead
  // run beside this frame's at little cost.
  void tracePaths(const RunnerView& r, int frames);
  void usePaths(size_t start);
  // What the items in view mean to every lane, and where the ground samples fall.
  void see(const RunnerView& r, const std::vector<TrackScan::Item*>& near, int frames);
  Plan evaluate(const RunnerView& r, int frames);
  // A lane's plan as its walk begins, clear for the whole look-ahead, and where the runner
  // can take off next; both walks, the quick and the plain, start from it.
  struct PlanWalk {
    Plan plan;
    float step = 0;
    float readyAt = 0;
    // A jump planned from z0: the next can start once this one has come down.
    void jumpFrom(float z0, const RunnerView& r);
  };
  PlanWalk beginPlan(const RunnerView& r, int frames) const;
  // Where a lane whose path goes one way first stands on no ground: the first sample
  // after the runs of samples each piece holds.
  int firstSampleOffTheGround(Path path);
  bool overlaps(const RunnerView& r, const Sighting& s) const;
  // The first ground piece under (x, z), or null where the track does not go on.
  const Piece* groundUnder(float x, float z) const;
  bool overlooked(const TrackScan::Item& item) const;

  // The plain way, for the check: each lane's plan from the items, along its own path.
  Plan evaluatePlainly(const RunnerView& r, const std::vector<TrackScan::Item*>& near, int frames,
                       const float* path) const;
  void compareWithPlainPlans(const RunnerView& r, const std::vector<TrackScan::Item*>& near, int frames,
                             const std::array<Plan, 3>& plans);

  // Starts traced, the runner's present one and those ahead of it on the lane it heads for.
  static constexpr size_t kStarts = 8;
  static constexpr size_t kChains = 2 * kStarts;
  struct Traced {
    float share = 0;
    float maxX = 0;
    int frames = -1;     // the length of every path traced
    size_t follows = 1;  // the lane the runner was heading for
  };
  Traced traced_;
  // The lane followed, from the runner's x then on, long enough for each start; and the
  // other two lanes (in lane order) from each start.
  std::array<float, kMaxFrames + kStarts> line_{};
  // Frame by frame, the chains side by side: a frame of all of them is worked out at once.
  std::array<std::array<float, kChains>, kMaxFrames + 1> beside_{};
  Heading lineHeading_;
  std::array<Heading, kChains> besideHeadings_{};
  // This frame's paths, lane by lane.
  std::array<Path, 3> paths_{};
  std::array<Heading, 3> headings_{};
  size_t lane_ = 0;  // the lane being weighed
  // This frame's items as the lanes ask of them: the hazards and pickups in order along
  // the track as far as any lane can reach, and the ground pieces (every lane asks of
  // them dozens of times whether the track goes on under its path).
  std::vector<Sighting> sightings_;
  std::vector<Piece> ground_;
  // The run of samples each piece holds, for the lane being weighed.
  std::vector<std::array<int, 2>> held_;
  // Each ground sample's distance ahead and place along the track, the same for all lanes.
  std::array<float, kMaxSamples> sampleAhead_{};
  std::array<float, kMaxSamples> sampleZ_{};
  int samples_ = 0;
  bool samplesInOrder_ = false;  // each sample no nearer than the one before

  bool checking_ = false;
  std::uint64_t decisionsChecked_ = 0;
  std::string firstDifference_;
  std::array<std::array<float, kMaxFrames + 1>, 3> plainPaths_{};
  std::uint64_t seed_ = 0;
  float overlookedShare_ = 0;
  float lateSeconds_ = 0;
  int target_ = 1;
  float jumpStart_ = 0;
  float jumpEnd_ = -1e9f;  // where the jump in progress comes down
};

}  // namespace velmora::cli
