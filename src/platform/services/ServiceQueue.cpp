#include "platform/services/ServiceQueue.h"

#include "platform/engine/schedule/Time.h"

#include <algorithm>

namespace velmora {

namespace {
// The game clock sums frame times, so "0.5 s later" may land a hair before 0.5; such a
// delivery is due.
constexpr double kSlack = 1e-9;
}  // namespace

ServiceQueue::ServiceQueue(const Time& time) : time_(time) {
  tasks_.reserve(64);
  running_.reserve(64);
}

void ServiceQueue::post(double delay, std::function<void()> task) {
  Task t;
  t.due = time_.time() + std::max(0.0, delay);
  t.sequence = nextSequence_++;
  t.frame = time_.frameCount();
  t.run = std::move(task);
  const auto at = std::upper_bound(tasks_.begin(), tasks_.end(), t, [](const Task& a, const Task& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  tasks_.insert(at, std::move(t));
}

void ServiceQueue::runDue() {
  if (tasks_.empty()) return;
  const double now = time_.time();
  const std::uint64_t frame = time_.frameCount();
  if (tasks_.front().due > now + kSlack) return;
  // Take the due ones out first: a delivery may post more.
  size_t taken = 0;
  for (Task& t : tasks_) {
    if (t.due > now + kSlack) break;
    if (t.frame >= frame) continue;
    running_.push_back(std::move(t));
    t.run = nullptr;
    ++taken;
  }
  if (taken == 0) return;
  std::erase_if(tasks_, [](const Task& t) { return !t.run; });
  for (Task& t : running_) t.run();
  running_.clear();
}

}  // namespace velmora
