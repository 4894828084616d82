#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

class Time;

// The deliveries of the service sandboxes: answers and events waiting for their moment.
// The sandboxes' engine module runs the due ones once per frame (frame stage 5), so every
// callback reaches the game on the main thread during a frame. Delays are game seconds.
// A delivery is never due in the frame in which it was posted, so a delay of 0 means the
// next frame, as for the engine's delayed calls.
class ServiceQueue {
 public:
  explicit ServiceQueue(const Time& time);

  void post(double delay, std::function<void()> task);
  void post(std::function<void()> task) { post(0, std::move(task)); }

  // Runs the due deliveries in the order of their due time, then of posting. Deliveries
  // posted meanwhile wait for a later frame. Allocates nothing when nothing is due.
  void runDue();

  size_t pending() const { return tasks_.size(); }
  void clear() { tasks_.clear(); }

 private:
  struct Task {
    double due = 0;
    std::uint64_t sequence = 0;
    std::uint64_t frame = 0;
    std::function<void()> run;
  };

  const Time& time_;
  std::vector<Task> tasks_;  // in order of (due, sequence)
  std::vector<Task> running_;
  std::uint64_t nextSequence_ = 1;
};

}  // namespace velmora
