#include "app/RunPilot.h"

#include "content/RunLayout.h"
#include "core/TrackGeometry.h"
#include "run/PlyerMStright.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace velmora::cli {

namespace {

using Item = TrackScan::Item;
using Kind = TrackScan::Kind;
using TrackGeometry::kLanes;

constexpr float kRunnerRadius = runlayout::kRunnerRadius;
// The runner's own steering, which the pilot plans with.
constexpr float kSteerRate = PlyerMStright::kSteerRate;
// How hard the pilot aims past its lane to get there sooner; settles without overshoot.
constexpr float kSteerGain = 3;
constexpr float kLookAheadTime = 1.5f;
constexpr float kMinLookAhead = 150;
// Room kept sideways from a hazard, and the overlap a pickup needs to be taken.
constexpr float kSideMargin = 0.6f;
constexpr float kPickupReach = -0.5f;
// Height kept over a hazard's top during a jump.
constexpr float kClearance = 0.3f;
// A swipe goes down in one frame and is read in the next; the push lifts the runner in
// the physics step after that, which starts where the runner stood a frame after the
// swipe began (five frames in six have a step).
constexpr float kJumpDelayFrames = 1.2f;

constexpr float kStayBonus = 12;
constexpr float kClearWeight = 4;
constexpr float kJumpCost = 6;
constexpr float kLaneCost = 0.3f;
// Room for the ground pieces in view (a few dozen at most) and the rest of the items.
constexpr size_t kExpectedGround = 256;
constexpr size_t kExpectedSightings = 1024;

float pickupValue(Kind kind) {
  switch (kind) {
    case Kind::Coin:
      return 3;
    case Kind::LifeKey:
      return 30;  // a key is a save-me, and a save-me a longer run
    case Kind::PowerKey:
      return 8;
    case Kind::Magnet:
      return 6;
    case Kind::Key:
      return 2;
    default:
      return 0;
  }
}

// Height above the take-off of the runner's lowest point, t seconds into a jump.
float rise(const RunnerView& r, float t) { return r.jumpSpeed * t - 0.5f * r.gravity * t * t; }

float flightTime(const RunnerView& r) { return r.gravity > 0 ? 2 * r.jumpSpeed / r.gravity : 0; }

float itemTop(const RunnerView& r, const Item& item) { return item.centre.y + item.half.y - r.groundY + kClearance; }

// The take-off points from which a jump clears the item: between `lo` and `hi`.
bool jumpWindow(const RunnerView& r, const Item& item, float& lo, float& hi) {
  const float top = itemTop(r, item);
  const float disc = r.jumpSpeed * r.jumpSpeed - 2 * r.gravity * top;
  if (disc < 0 || r.gravity <= 0) return false;
  const float tUp = (r.jumpSpeed - std::sqrt(disc)) / r.gravity;
  const float tDown = (r.jumpSpeed + std::sqrt(disc)) / r.gravity;
  hi = item.centre.z - item.half.z - kRunnerRadius - r.speed * tUp;
  lo = item.centre.z + item.half.z + kRunnerRadius - r.speed * tDown;
  return lo <= hi;
}

// Whether a jump from `z0` carries the runner over the item.
bool clears(const RunnerView& r, const Item& item, float z0) {
  if (!item.jumpable || r.speed <= 0) return false;
  const float t1 = (item.centre.z - item.half.z - kRunnerRadius - z0) / r.speed;
  const float t2 = (item.centre.z + item.half.z + kRunnerRadius - z0) / r.speed;
  if (t1 < 0 || t2 > flightTime(r)) return false;
  const float top = itemTop(r, item);
  // The arc is highest in between, so its ends decide.
  return rise(r, t1) > top && rise(r, t2) > top;
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A well-mixed number in [0, 1) for each (seed, item, encounter).
float unitHash(std::uint64_t seed, std::uint32_t index, std::uint32_t encounter) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (1 + index) + 0xbf58476d1ce4e5b9ull * encounter;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

RunPilot::RunPilot() {
  ground_.reserve(kExpectedGround);
  held_.reserve(kExpectedGround);
  sightings_.reserve(kExpectedSightings);
}

void RunPilot::setAttention(std::uint64_t seed, float overlookedShare, float lateSeconds) {
  seed_ = seed;
  overlookedShare_ = overlookedShare;
  lateSeconds_ = lateSeconds;
}

bool RunPilot::overlooked(const Item& item) const {
  return overlookedShare_ > 0 && unitHash(seed_, item.index, item.encounter) < overlookedShare_;
}

float RunPilot::lookAhead(float speed) { return std::max(kMinLookAhead, kLookAheadTime * speed); }

void RunPilot::reset() {
  target_ = 1;
  jumpStart_ = 0;
  jumpEnd_ = -std::numeric_limits<float>::max();
}

namespace {

// One frame of the tilt steering toward a lane, as the runner's model makes it.
float steerStep(float x, float target, float share, float maxX) {
  const float aim = std::clamp(target + kSteerGain * (target - x), -maxX, maxX);
  return x + share * (aim - x);
}

}  // namespace

void RunPilot::usePaths(size_t start) {
  const size_t follows = traced_.follows;
  paths_[follows] = {line_.data() + start, 1};
  headings_[follows] = lineHeading_;  // that of the whole line, which holds the part used
  size_t b = 0;
  for (size_t lane = 0; lane < 3; ++lane) {
    if (lane == follows) continue;
    paths_[lane] = {beside_[0].data() + b * kStarts + start, kChains};
    headings_[lane] = besideHeadings_[b * kStarts + start];
    ++b;
  }
}

void RunPilot::tracePaths(const RunnerView& r, int frames) {
  const float share = std::min(1.0f, r.frameTime * kSteerRate);
  // A runner settled in its lane starts from the same x frame after frame, and one on its
  // way from where the last frame's plan put it: the paths traced then serve again.
  if (frames <= traced_.frames && sameBits(share, traced_.share) && sameBits(r.maxX, traced_.maxX))
    for (size_t start = 0; start < kStarts; ++start)
      if (sameBits(r.x, line_[start])) return usePaths(start);

  const size_t follows = static_cast<size_t>(target_);
  traced_ = {share, r.maxX, frames, follows};
  const float followTarget = kLanes[follows];
  float line = r.x;
  line_[0] = line;
  bool rises = true, falls = true;
  for (size_t k = 1; k < kStarts; ++k) {
    const float next = steerStep(line, followTarget, share, r.maxX);
    rises = rises && next >= line;
    falls = falls && next <= line;
    line = next;
    line_[k] = line;
  }
  // The other two lanes from each start, chain by chain.
  float target[kChains];
  std::uint32_t chainRises[kChains];
  std::uint32_t chainFalls[kChains];
  for (size_t lane = 0, b = 0; lane < 3; ++lane) {
    if (lane == follows) continue;
    for (size_t start = 0; start < kStarts; ++start) {
      const size_t c = b * kStarts + start;
      beside_[0][c] = line_[start];
      target[c] = kLanes[lane];
      chainRises[c] = chainFalls[c] = 1;
    }
    ++b;
  }
  // All chains step together; none waits on another, and the processor takes a frame of
  // four of them in one instruction.
  const float lo = -r.maxX;
  const float hi = r.maxX;
  for (int k = 1; k <= frames; ++k) {
    const float next = steerStep(line, followTarget, share, r.maxX);
    rises = rises && next >= line;
    falls = falls && next <= line;
    line = next;
    line_[static_cast<size_t>(k) + kStarts - 1] = line;
    const float* before = beside_[static_cast<size_t>(k) - 1].data();
    float* now = beside_[static_cast<size_t>(k)].data();
    for (size_t c = 0; c < kChains; ++c) {
      // steerStep, written out so that the four go together.
      const float x = before[c];
      const float want = target[c] + kSteerGain * (target[c] - x);
      const float aim = want < lo ? lo : (hi < want ? hi : want);
      const float step = x + share * (aim - x);
      chainRises[c] &= step >= x ? 1u : 0u;
      chainFalls[c] &= step <= x ? 1u : 0u;
      now[c] = step;
    }
  }
  lineHeading_ = {rises, falls};
  for (size_t c = 0; c < kChains; ++c) besideHeadings_[c] = {chainRises[c] != 0, chainFalls[c] != 0};
  usePaths(0);
}

bool RunPilot::overlaps(const RunnerView& r, const Sighting& s) const {
  const Path path = paths_[lane_];
  if (s.motion == Sighting::Motion::Still && s.kFrom <= s.kTo && headings_[lane_].oneWay()) {
    // A path that goes one way stays between its ends; x - centre only grows with x, so
    // when both ends lie on the same side, out of reach, every frame between does too.
    const float from = path[s.kFrom] - s.x;
    const float to = path[s.kTo] - s.x;
    if ((from <= -s.reach && to <= -s.reach) || (from >= s.reach && to >= s.reach)) return false;
  }
  for (int k = s.kFrom; k <= s.kTo; ++k) {
    const float x = path[k];
    const float t = static_cast<float>(k) * r.frameTime;
    if (s.motion == Sighting::Motion::Leaps) {
      // A leaping animal flies on its own arc: it only counts where it comes down low
      // enough to meet the runner.
      const float y = s.y + s.vy * t - 0.5f * r.gravity * t * t;
      if (y - s.halfY > r.groundY + 2 * kRunnerRadius + kSideMargin) continue;
      if (std::abs(x - (s.x + s.vx * t)) < s.reach) return true;
    } else if (s.motion == Sighting::Motion::Moves) {
      // Anything else that moves may be anywhere between here and where its speed takes it.
      const float later = s.x + s.vx * t;
      const float lo = std::min(s.x, later) - s.reach;
      const float hi = std::max(s.x, later) + s.reach;
      if (x > lo && x < hi) return true;
    } else if (std::abs(x - s.x) < s.reach) {
      return true;
    }
  }
  return false;
}

const RunPilot::Piece* RunPilot::groundUnder(float x, float z) const {
  for (const Piece& g : ground_)
    if (std::abs(x - g.x) <= g.halfX && std::abs(z - g.z) <= g.halfZ) return &g;
  return nullptr;
}

void RunPilot::see(const RunnerView& r, const std::vector<Item*>& near, int frames) {
  const float step = r.speed * r.frameTime;
  // No lane plans past this: an item that starts beyond it, and all after it, is nobody's.
  const float lookFor = static_cast<float>(frames) * step;
  const bool inJump = r.z < jumpEnd_;
  ground_.clear();
  sightings_.clear();
  for (const Item* item : near)
    if (item->kind == Kind::Ground)
      ground_.push_back({item->centre.x, item->centre.z, item->half.x, item->half.z, 0, 0});
  for (const Item* item : near) {
    if (item->kind == Kind::Ground) continue;
    const float d = item->centre.z - r.z;
    if (d - item->half.z - kRunnerRadius > lookFor) break;  // sorted: nothing nearer follows
    // Frames move the runner sideways every time but forward only when they hold a
    // physics step (five in six do), so the frames it spends beside an item are counted
    // with a frame to spare at both ends.
    const int kTo = static_cast<int>(std::ceil((d + item->half.z + kRunnerRadius) / step)) + 1;
    if (kTo < 0) continue;
    const int kFrom = std::max(0, static_cast<int>(std::floor((d - item->half.z - kRunnerRadius) / step)) - 1);
    if (kFrom > frames) continue;
    const bool pickup = item->kind != Kind::Hazard;
    if (!pickup && d > lateSeconds_ * r.speed && overlooked(*item)) continue;
    Sighting& s = sightings_.emplace_back();
    s.kFrom = kFrom;
    s.kTo = std::min(kTo, frames);
    s.x = item->centre.x;
    s.vx = item->velocity.x;
    s.y = item->centre.y;
    s.vy = item->velocity.y;
    s.halfY = item->half.y;
    s.reach = item->half.x + kRunnerRadius + (pickup ? kPickupReach : kSideMargin);
    s.motion = item->leaps ? Sighting::Motion::Leaps : item->moves ? Sighting::Motion::Moves : Sighting::Motion::Still;
    s.pickup = pickup;
    if (pickup) {
      s.value = pickupValue(item->kind);
      continue;
    }
    s.cleared = inJump && clears(r, *item, jumpStart_);
    float lo = 0, hi = 0;
    s.jumpable = item->jumpable && jumpWindow(r, *item, lo, hi);
    s.jumpFrom = (lo + hi) / 2;
    s.jumpBy = hi;
    s.blockedAt = std::max(0.0f, d - item->half.z - kRunnerRadius);
  }

  samples_ = 0;
  for (int k = 0; k <= frames; k += kGroundSampleFrames) {
    const float ahead = static_cast<float>(k) * step;
    sampleAhead_[static_cast<size_t>(samples_)] = ahead;
    sampleZ_[static_cast<size_t>(samples_)] = r.z + ahead;
    ++samples_;
  }
  // Rounding never takes a sum back, so a runner going forward meets its samples in order.
  samplesInOrder_ = step > 0 && std::isfinite(step) && std::isfinite(r.z);
  if (!samplesInOrder_) return;
  // z - centre only grows with z: the samples a piece holds along its length are a run,
  // from the first not before its near end to the first past its far end.
  const float* zs = sampleZ_.data();
  const float* zEnd = zs + samples_;
  for (Piece& g : ground_) {
    g.first = static_cast<int>(std::partition_point(zs, zEnd, [&g](float z) { return z - g.z < -g.halfZ; }) - zs);
    g.end = static_cast<int>(std::partition_point(zs, zEnd, [&g](float z) { return z - g.z <= g.halfZ; }) - zs);
  }
}

namespace {

// The first of the samples [first, end) that `reached` holds for, when it holds for all
// after one it holds for; `end` when it holds for none.
template <typename Reached>
int firstSample(int first, int end, Reached reached) {
  while (first < end) {
    const int mid = first + (end - first) / 2;
    if (reached(mid))
      end = mid;
    else
      first = mid + 1;
  }
  return first;
}

}  // namespace

int RunPilot::firstSampleOffTheGround(Path path) {
  // On a path that goes one way, the samples within a piece's sides are a run too: where
  // both ends of its run along the length are within, all are, and where both lie past
  // the same side, none is; else the run is cut down.
  held_.clear();
  for (const Piece& g : ground_) {
    int first = g.first;
    int end = g.end;
    if (first >= end) continue;
    const float from = path[first * kGroundSampleFrames] - g.x;
    const float to = path[(end - 1) * kGroundSampleFrames] - g.x;
    if ((from < -g.halfX && to < -g.halfX) || (from > g.halfX && to > g.halfX)) continue;
    if (!(std::abs(from) <= g.halfX && std::abs(to) <= g.halfX)) {
      // Across the run, x - centre goes one way, from `from` to `to`: the samples within
      // the sides begin where it first reaches the near side and end where it passes the
      // far one.
      const auto across = [&](int j) { return path[j * kGroundSampleFrames] - g.x; };
      const float h = g.halfX;
      if (from <= to) {
        first = firstSample(first, end, [&](int j) { return across(j) >= -h; });
        end = firstSample(first, end, [&](int j) { return across(j) > h; });
      } else {
        first = firstSample(first, end, [&](int j) { return across(j) <= h; });
        end = firstSample(first, end, [&](int j) { return across(j) < -h; });
      }
    }
    if (first < end) held_.push_back({first, end});
  }
  // From the runner on, step past each run that holds the sample reached.
  int j = 0;
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [first, end] : held_)
      if (first <= j && j < end) {
        j = end;
        moved = true;
      }
  }
  return j;
}

RunPilot::PlanWalk RunPilot::beginPlan(const RunnerView& r, int frames) const {
  PlanWalk walk;
  walk.step = r.speed * r.frameTime;
  walk.plan.clearFor = static_cast<float>(frames) * walk.step;
  if (r.z < jumpEnd_)
    walk.readyAt = jumpEnd_ + 2 * walk.step;
  else if (!r.grounded)
    walk.readyAt = r.z + 0.4f * r.speed;  // coming down from somewhere else
  else
    walk.readyAt = r.z + kJumpDelayFrames * walk.step;
  return walk;
}

void RunPilot::PlanWalk::jumpFrom(float z0, const RunnerView& r) {
  if (!plan.hasJump) plan.firstJumpAt = z0;
  plan.hasJump = true;
  ++plan.jumps;
  readyAt = z0 + flightTime(r) * r.speed + 2 * step;
}

RunPilot::Plan RunPilot::evaluate(const RunnerView& r, int frames) {
  PlanWalk walk = beginPlan(r, frames);
  Plan& plan = walk.plan;

  for (const Sighting& s : sightings_) {
    if (!overlaps(r, s)) continue;
    if (s.pickup) {
      plan.value += s.value;
      continue;
    }
    if (s.cleared) continue;
    if (s.jumpable) {
      const float z0 = std::max(s.jumpFrom, walk.readyAt);
      if (z0 <= s.jumpBy) {
        walk.jumpFrom(z0, r);
        continue;
      }
    }
    plan.clearFor = s.blockedAt;
    break;
  }

  const Path path = paths_[lane_];
  // Samples further ahead only come later: the first off the ground ends the lane there,
  // unless it lies past where the lane ends already.
  if (samplesInOrder_ && headings_[lane_].oneWay()) {
    const int off = firstSampleOffTheGround(path);
    if (off < samples_ && sampleAhead_[static_cast<size_t>(off)] <= plan.clearFor)
      plan.clearFor = sampleAhead_[static_cast<size_t>(off)];
    return plan;
  }
  // Each sample is tried first on the piece the last one stood on. Being no nearer than
  // that one, it cannot lie before the piece's near end (z - centre only grows with z, and
  // it was no less than minus the half length): only its side and its far end are tested.
  const Piece* on = nullptr;
  float onZ = 0;
  for (int j = 0; j < samples_; ++j) {
    const float ahead = sampleAhead_[static_cast<size_t>(j)];
    if (ahead > plan.clearFor) break;
    const float x = path[j * kGroundSampleFrames];
    const float z = sampleZ_[static_cast<size_t>(j)];
    if (on && z >= onZ && z - on->z <= on->halfZ && std::abs(x - on->x) <= on->halfX) continue;
    on = groundUnder(x, z);
    if (!on) {
      plan.clearFor = ahead;
      break;
    }
    onZ = z;
  }
  return plan;
}

PilotDecision RunPilot::decide(const RunnerView& r, const std::vector<Item*>& near) {
  PilotDecision out;
  const float step = std::max(1e-3f, r.speed * r.frameTime);
  const int frames = std::clamp(static_cast<int>(lookAhead(r.speed) / step), 1, kMaxFrames);

  tracePaths(r, frames);
  see(r, near, frames);
  std::array<Plan, 3> plans;
  for (int lane = 0; lane < 3; ++lane) {
    lane_ = static_cast<size_t>(lane);
    plans[lane_] = evaluate(r, frames);
  }
  if (checking_) compareWithPlainPlans(r, near, frames, plans);

  float bestScore = -std::numeric_limits<float>::max();
  Plan best;
  int bestLane = target_;
  for (int lane = 0; lane < 3; ++lane) {
    const Plan& plan = plans[static_cast<size_t>(lane)];
    float score = plan.clearFor * kClearWeight - static_cast<float>(plan.jumps) * kJumpCost + plan.value -
                  std::abs(r.x - kLanes[lane]) * kLaneCost;
    if (lane == target_) score += kStayBonus;
    if (score > bestScore) {
      bestScore = score;
      best = plan;
      bestLane = lane;
    }
  }
  target_ = bestLane;
  const float target = kLanes[bestLane];
  out.lane = bestLane;
  out.steerTo = std::clamp(target + kSteerGain * (target - r.x), -r.maxX, r.maxX);

  const float delay = kJumpDelayFrames * step;
  if (best.hasJump && r.grounded && r.z >= jumpEnd_ && best.firstJumpAt <= r.z + delay + step / 2) {
    out.jump = true;
    jumpStart_ = r.z + delay;
    jumpEnd_ = jumpStart_ + flightTime(r) * r.speed;
  }
  return out;
}

// ---- the check ------------------------------------------------------------------------

namespace {

// The plain way of asking whether a path comes near an item between two frames.
bool overlapsPlainly(const RunnerView& r, const float* path, const Item& item, int kFrom, int kTo, float margin) {
  const float reach = item.half.x + kRunnerRadius + margin;
  for (int k = kFrom; k <= kTo; ++k) {
    const float x = path[k];
    const float t = static_cast<float>(k) * r.frameTime;
    if (item.leaps) {
      const float y = item.centre.y + item.velocity.y * t - 0.5f * r.gravity * t * t;
      if (y - item.half.y > r.groundY + 2 * kRunnerRadius + kSideMargin) continue;
      if (std::abs(x - (item.centre.x + item.velocity.x * t)) < reach) return true;
    } else if (item.moves) {
      const float later = item.centre.x + item.velocity.x * t;
      const float lo = std::min(item.centre.x, later) - reach;
      const float hi = std::max(item.centre.x, later) + reach;
      if (x > lo && x < hi) return true;
    } else if (std::abs(x - item.centre.x) < reach) {
      return true;
    }
  }
  return false;
}

bool samePlan(const auto& a, const auto& b) {
  return sameBits(a.clearFor, b.clearFor) && a.jumps == b.jumps && sameBits(a.value, b.value) &&
         sameBits(a.firstJumpAt, b.firstJumpAt) && a.hasJump == b.hasJump;
}

}  // namespace

RunPilot::Plan RunPilot::evaluatePlainly(const RunnerView& r, const std::vector<Item*>& near, int frames,
                                         const float* path) const {
  PlanWalk walk = beginPlan(r, frames);
  Plan& plan = walk.plan;
  const float step = walk.step;
  const bool inJump = r.z < jumpEnd_;

  for (const Item* item : near) {
    if (item->kind == Kind::Ground) continue;
    const float d = item->centre.z - r.z;
    if (d - item->half.z - kRunnerRadius > plan.clearFor) break;
    const int kTo = static_cast<int>(std::ceil((d + item->half.z + kRunnerRadius) / step)) + 1;
    if (kTo < 0) continue;
    const int kFrom = std::max(0, static_cast<int>(std::floor((d - item->half.z - kRunnerRadius) / step)) - 1);
    if (kFrom > frames) continue;
    const bool pickup = item->kind != Kind::Hazard;
    if (!pickup && d > lateSeconds_ * r.speed && overlooked(*item)) continue;
    if (!overlapsPlainly(r, path, *item, kFrom, std::min(kTo, frames), pickup ? kPickupReach : kSideMargin)) continue;
    if (pickup) {
      plan.value += pickupValue(item->kind);
      continue;
    }
    if (inJump && clears(r, *item, jumpStart_)) continue;
    float lo = 0, hi = 0;
    if (item->jumpable && jumpWindow(r, *item, lo, hi)) {
      const float z0 = std::max((lo + hi) / 2, walk.readyAt);
      if (z0 <= hi) {
        walk.jumpFrom(z0, r);
        continue;
      }
    }
    plan.clearFor = std::max(0.0f, d - item->half.z - kRunnerRadius);
    break;
  }

  // Every sample tried on every piece, nearest piece first.
  for (int k = 0; k <= frames; k += kGroundSampleFrames) {
    const float ahead = static_cast<float>(k) * step;
    if (ahead > plan.clearFor) break;
    const float x = path[k];
    const float z = r.z + ahead;
    bool under = false;
    for (const Item* g : near)
      if (g->kind == Kind::Ground && std::abs(x - g->centre.x) <= g->half.x && std::abs(z - g->centre.z) <= g->half.z) {
        under = true;
        break;
      }
    if (!under) {
      plan.clearFor = ahead;
      break;
    }
  }
  return plan;
}

void RunPilot::compareWithPlainPlans(const RunnerView& r, const std::vector<Item*>& near, int frames,
                                     const std::array<Plan, 3>& plans) {
  const float share = std::min(1.0f, r.frameTime * kSteerRate);
  for (int lane = 0; lane < 3; ++lane) {
    auto& path = plainPaths_[static_cast<size_t>(lane)];
    path[0] = r.x;
    for (int k = 1; k <= frames; ++k) {
      const float target = kLanes[lane];
      const float x = path[static_cast<size_t>(k - 1)];
      const float aim = std::clamp(target + kSteerGain * (target - x), -r.maxX, r.maxX);
      path[static_cast<size_t>(k)] = x + share * (aim - x);
    }
  }
  ++decisionsChecked_;
  if (!firstDifference_.empty()) return;
  for (int lane = 0; lane < 3; ++lane) {
    const auto& plain = plainPaths_[static_cast<size_t>(lane)];
    for (int k = 0; k <= frames; ++k)
      if (const float used = paths_[static_cast<size_t>(lane)][k]; !sameBits(plain[static_cast<size_t>(k)], used)) {
        firstDifference_ = fmt::format("decision {} at z {}: lane {}'s path at frame {}: {} against {}",
                                       decisionsChecked_, r.z, lane, k, used, plain[static_cast<size_t>(k)]);
        return;
      }
    const Plan p = evaluatePlainly(r, near, frames, plain.data());
    const Plan& q = plans[static_cast<size_t>(lane)];
    if (!samePlan(p, q)) {
      firstDifference_ = fmt::format(
          "decision {} at z {}: lane {} clear for {} against {}, jumps {} against {}, value {} against {}, "
          "first jump at {} against {}",
          decisionsChecked_, r.z, lane, q.clearFor, p.clearFor, q.jumps, p.jumps, q.value, p.value, q.firstJumpAt,
          p.firstJumpAt);
      return;
    }
  }
}

}  // namespace velmora::cli
