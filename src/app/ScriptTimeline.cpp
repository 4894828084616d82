#include "app/ScriptTimeline.h"

#include <algorithm>

namespace velmora::cli {

namespace {
// Clock readings are sums of frame steps; a time written as 3 is reached by a clock that
// reads 2.9999999999.
constexpr double kSlack = 1e-9;
}  // namespace

ScriptTimeline::ScriptTimeline(const std::vector<ScriptCommand>& commands)
    : commands_(commands), ranAt_(commands.size()) {
  startSegment(0, 0);
}

void ScriptTimeline::startSegment(std::size_t begin, double at) {
  begin_ = begin;
  segmentStart_ = at;
  end_ = begin;
  while (end_ < commands_.size() && !commands_[end_].isWait()) ++end_;
  left_ = end_ - begin_;
}

// When line i is due, once what it counts from is known.
std::optional<double> ScriptTimeline::dueOf(std::size_t i) const {
  const ScriptCommand& c = commands_[i];
  if (!c.relative) return std::max(c.at, segmentStart_);
  if (i == 0) return c.at;
  if (!ranAt_[i - 1]) return std::nullopt;
  return *ranAt_[i - 1] + c.at;
}

std::optional<ScriptTimeline::Step> ScriptTimeline::next(double now,
                                                         const std::function<bool(const ScriptCommand&)>& holds) {
  if (finished()) return std::nullopt;
  if (left_ > 0) {
    std::optional<std::size_t> best;
    double bestDue = 0;
    for (std::size_t i = begin_; i < end_; ++i) {
      if (ranAt_[i]) continue;
      const std::optional<double> due = dueOf(i);
      if (!due || *due > now + kSlack) continue;
      if (!best || *due < bestDue) {
        best = i;
        bestDue = *due;
      }
    }
    if (!best) return std::nullopt;
    ranAt_[*best] = now;
    --left_;
    ++run_;
    if (left_ == 0 && end_ == commands_.size()) begin_ = end_;
    return Step{*best, false};
  }
  // Every line before the wait has run: the wait has begun once its own time came.
  const std::size_t w = end_;
  const std::optional<double> start = dueOf(w);
  if (!start || *start > now + kSlack) return std::nullopt;
  const ScriptCommand& wait = commands_[w];
  const bool there = holds(wait);
  const bool timedOut = !there && now + kSlack >= *start + wait.timeout;
  if (!there && !timedOut) return std::nullopt;
  ranAt_[w] = now;
  ++run_;
  startSegment(w + 1, now);
  return Step{w, timedOut};
}

}  // namespace velmora::cli
