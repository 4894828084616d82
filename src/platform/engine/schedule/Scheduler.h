#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/MethodTable.h"
#include "platform/engine/schedule/Routine.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

class Component;
class Log;
class Time;

// Delayed calls by method name and timed routines. Both hold their target through a
// weak reference and check it before firing; each carries its own time policy. A call
// or a wait is never over in the frame in which it was made, so a delay of 0 means the
// next frame.
class Scheduler {
 public:
  Scheduler(const Time& time, Log& log);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls. A negative period means once. Unknown names are a diagnostic line.
  bool invoke(Component& target, std::string_view method, float delay, float period = -1,
              TimePolicy policy = TimePolicy::Scaled);
  void cancel(const Component& target, std::string_view method);
  void cancelAll(const Component& target);
  bool pending(const Component& target, std::string_view method) const;
  bool pending(const Component& target) const;
  size_t pendingCount() const;

  // Routines.
  RoutineId start(Component& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component& owner);
  bool running(RoutineId id) const;
  size_t routineCount() const;
  // Room for `count` more routines alive at once than now: their records in the routine
  // pool and their places in the list. The scene's load asks, for what its components
  // can run (Component::reserveRoutines).
  void reserveRoutines(size_t count);

  // Frame stages, called by the engine.
  void runDueCalls();
  void resumeRoutines();
  void resumeAfterFixedStep();
  void sweep();  // frees finished and stopped routines

  // Used by awaiters.
  void suspend(RoutineState& state, WaitKind kind, double seconds);

 private:
  struct Call {
    Ref<Component> target;
    const MethodTable::Entry* method = nullptr;
    double due = 0;
    float period = -1;
    TimePolicy policy = TimePolicy::Scaled;
    std::uint64_t createdFrame = 0;
    std::uint64_t sequence = 0;
    bool cancelled = false;
  };

  double now(TimePolicy p) const;
  void resume(RoutineState& s);

  const Time& time_;
  Log& log_;
  std::vector<Call> calls_;
  std::vector<size_t> dueScratch_;
  std::uint64_t nextCallSequence_ = 1;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  bool anyStopped_ = false;
};

}  // namespace velmora
