/*
 * Fires delayed method calls and resumes coroutine routines from the stages of a frame. Code run
 * by a stage may add, cancel or stop entries while the stage is still walking its list, so
 * cancelling and stopping only set flags: dead calls are erased at the end of runDueCalls, dead
 * routines in sweep. An awaiter reaches suspend through the state pointer in the promise, and a
 * later stage checks the wait recorded there and resumes the coroutine. The pool at the end
 * supplies the memory for routine frames and records.
 */
#include "platform/engine/schedule/Scheduler.h"

#include "platform/engine/base/Log.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/schedule/Time.h"

#include <algorithm>
#include <new>

namespace velmora {

namespace detail {
void suspendFor(Routine::Handle h, WaitKind kind, double seconds) {
  RoutineState* s = h.promise().state;
  s->scheduler->suspend(*s, kind, seconds);
}

// The wait becomes External before the waker is handed out, so work that finishes at once inside
// start(waker) can already wake the routine. Set afterwards, it would overwrite Ready and the wake
// would be lost.
RoutineWaker suspendExternal(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  s->scheduler->suspend(*s, WaitKind::External, 0);
  return RoutineWaker{s->self};
}
}  // namespace detail

bool RoutineWaker::alive() const {
  auto s = state_.lock();
  return s && !s->stopped;
}

// Only changes the state; the coroutine is resumed by a later resumeRoutines, not on the caller's
// stack.
void RoutineWaker::wake() const {
  if (auto s = state_.lock(); s && !s->stopped && s->wait == WaitKind::External) s->wait = WaitKind::Ready;
}

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {
  calls_.reserve(256);
  dueScratch_.reserve(64);
  routines_.reserve(256);
}

Scheduler::~Scheduler() {
  for (auto& s : routines_)
    if (s->handle) s->handle.destroy();
}

// The clocks are sums of frame times, so a due time is met within a nanosecond of it:
// a call made 0.5 s ahead fires in the frame that reaches 0.5 s, not one frame later.
constexpr double kClockSlack = 1e-9;

double Scheduler::now(TimePolicy p) const {
  return p == TimePolicy::Scaled ? time_.time() : time_.realtimeSinceStartup();
}

bool Scheduler::invoke(Component& target, std::string_view method, float delay, float period, TimePolicy policy) {
  const MethodTable* table = target.methodTable();
  const MethodTable::Entry* entry = table ? table->find(method) : nullptr;
  if (!entry) {
    log_.warn("delayed call of '{}' skipped: {} has no such method", method, target.sceneObject().name());
    return false;
  }
  Call c;
  c.target = &target;
  c.method = entry;
  c.due = now(policy) + std::max(0.0f, delay);
  c.period = period;
  c.policy = policy;
  c.createdFrame = time_.frameCount();
  c.sequence = nextCallSequence_++;
  calls_.push_back(std::move(c));
  return true;
}

// Marks instead of erasing, because a firing method may cancel calls while runDueCalls still holds
// indices into calls_.
void Scheduler::cancel(const Component& target, std::string_view method) {
  for (Call& c : calls_)
    if (c.target.get() == &target && c.method->name == method) c.cancelled = true;
}

void Scheduler::cancelAll(const Component& target) {
  for (Call& c : calls_)
    if (c.target.get() == &target) c.cancelled = true;
}

bool Scheduler::pending(const Component& target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.target.get() == &target && c.method->name == method;
  });
}

bool Scheduler::pending(const Component& target) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.target.get() == &target; });
}

size_t Scheduler::pendingCount() const {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled && c.target; }));
}

// Picks the due calls first and then fires each at most once. A call with a period of 0.1 s that
// is 0.35 s late fires once here and its due time moves on by 0.1 s, so it catches up by one call
// per pass.
void Scheduler::runDueCalls() {
  const std::uint64_t frame = time_.frameCount();
  dueScratch_.clear();
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && c.target && c.createdFrame < frame && now(c.policy) + kClockSlack >= c.due)
      dueScratch_.push_back(i);
  }
  std::sort(dueScratch_.begin(), dueScratch_.end(), [this](size_t a, size_t b) {
    const Call& x = calls_[a];
    const Call& y = calls_[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  // Calls made while firing append to calls_; indices of the due ones stay valid.
  for (size_t idx : dueScratch_) {
    Call& c = calls_[idx];
    if (c.cancelled || !c.target) continue;
    // Target and method are copied out, and the call is updated, before the invoke: the method may
    // add calls and make calls_ reallocate, which leaves c dangling.
    Component* target = c.target.get();
    const MethodTable::Entry* method = c.method;
    if (c.period >= 0) {
      // Counts on from the old due time, not from now, so late frames do not add up to a drift. A
      // period of 0 becomes a microsecond.
      c.due += std::max(c.period, 1e-6f);
    } else {
      // Marked before the method runs, so pending() asked from inside it no longer counts this
      // call.
      c.cancelled = true;
    }
    method->invoke(*target, MethodArg{});
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  owner.startedRoutines_ = true;
  auto s = std::allocate_shared<RoutineState>(RoutinePoolAllocator<RoutineState>{});
  s->handle = h;
  s->owner = &owner;
  s->scheduler = this;
  s->self = s;
  s->id = RoutineId{nextRoutineId_++};
  // Must be set before the first resume, since the first co_await reads it. The bare pointer stays
  // valid because a frame is destroyed before its record is dropped.
  h.promise().state = s.get();
  routines_.push_back(s);
  // A routine runs at once up to its first wait.
  resume(*s);
  return s->id;
}

void Scheduler::reserveRoutines(size_t count) {
  routines_.reserve(routines_.size() + count);
  // Made and dropped together: each record goes back to the pool, `count` of them free.
  std::vector<std::shared_ptr<RoutineState>> records;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i)
    records.push_back(std::allocate_shared<RoutineState>(RoutinePoolAllocator<RoutineState>{}));
}

// An exception is kept in the promise, so handle.resume() returns normally and the error is logged
// here. The final suspend keeps the finished frame alive, which is what allows done() and the
// promise to be read.
void Scheduler::resume(RoutineState& s) {
  if (s.stopped || !s.owner) {
    s.stopped = true;
    anyStopped_ = true;
    return;
  }
  s.wait = WaitKind::Running;
  // While this is set, sweep leaves the frame alone, even if the routine has stopped itself.
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (s.handle.done()) {
    if (auto err = s.handle.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        log_.error("routine stopped by an error: {}", e.what());
      } catch (...) {
        log_.error("routine stopped by an unknown error");
      }
    }
    s.stopped = true;
    anyStopped_ = true;
  }
}

void Scheduler::suspend(RoutineState& s, WaitKind kind, double seconds) {
  s.wait = kind;
  s.suspendFrame = time_.frameCount();
  if (kind == WaitKind::Seconds)
    s.wakeAt = time_.time() + std::max(0.0, seconds);
  else if (kind == WaitKind::RealSeconds)
    s.wakeAt = time_.realtimeSinceStartup() + std::max(0.0, seconds);
}

// The routine may be stopping itself, so its frame is not destroyed here. Its code then runs on to
// the next co_await and is not resumed after that.
void Scheduler::stop(RoutineId id) {
  for (auto& s : routines_)
    if (s->id == id) {
      s->stopped = true;
      anyStopped_ = true;
    }
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& s : routines_)
    if (s->owner.get() == &owner) {
      s->stopped = true;
      anyStopped_ = true;
    }
}

bool Scheduler::running(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& s) { return s->id == id && !s->stopped && s->owner; });
}

size_t Scheduler::routineCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->stopped && s->owner; }));
}

void Scheduler::resumeRoutines() {
  const std::uint64_t frame = time_.frameCount();
  // Routines started while resuming are appended and already ran up to their first wait.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // Refers to the record, not to the list slot: a resumed routine may start others and make
    // routines_ reallocate, but the records do not move.
    RoutineState& s = *routines_[i];
    if (s.stopped) continue;
    if (!s.owner) {
      s.stopped = true;
      anyStopped_ = true;
      continue;
    }
    bool due = false;
    switch (s.wait) {
      case WaitKind::Seconds:
        due = s.suspendFrame < frame && time_.time() + kClockSlack >= s.wakeAt;
        break;
      case WaitKind::RealSeconds:
        due = s.suspendFrame < frame && time_.realtimeSinceStartup() + kClockSlack >= s.wakeAt;
        break;
      case WaitKind::NextFrame:
        due = s.suspendFrame < frame;
        break;
      // No frame check here, so an answer that arrives before this pass resumes the routine in the
      // same frame.
      case WaitKind::Ready:
        due = true;
        break;
      case WaitKind::NextFixedStep:
      case WaitKind::External:
      case WaitKind::Running:
        break;
    }
    if (due) resume(s);
  }
}

// Each index is visited once, so a routine that waits for another fixed step right after resuming
// stays suspended until the next call.
void Scheduler::resumeAfterFixedStep() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines_[i];
    if (!s.stopped && s.wait == WaitKind::NextFixedStep) resume(s);
  }
}

void Scheduler::sweep() {
  // An owner can die without any flag being set here, so the list is searched for empty owner
  // references before giving up.
  if (!anyStopped_) {
    for (auto& s : routines_)
      if (!s->owner) anyStopped_ = true;
    if (!anyStopped_) return;
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    if (!(s->stopped || !s->owner) || s->running) return false;
    s->handle.destroy();
    s->handle = {};
    return true;
  });
  anyStopped_ = false;
}

// ---- the routine pool ----------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kPoolGrain = 16;
constexpr std::size_t kPoolLargest = 4096;  // larger frames go to the heap each time

struct FreeBlock {
  FreeBlock* next;
};

// One list per 16-byte size class, rounded up: 100 bytes gives (100 + 15) / 16 = 7, the list of
// 112-byte blocks. The largest pooled size, 4096, gives 256, the last of the 257 entries.
FreeBlock*& freeList(std::size_t size) {
  static FreeBlock* lists[kPoolLargest / kPoolGrain + 1] = {};
  return lists[(size + kPoolGrain - 1) / kPoolGrain];
}

bool pooled(std::size_t size) { return kPooled && size <= kPoolLargest; }

}  // namespace

void* RoutinePool::allocate(std::size_t size) {
  if (!pooled(size)) return ::operator new(size);
  FreeBlock*& head = freeList(size);
  // Asks for the full class size, because a block first made for 100 bytes may later serve a
  // request for 112.
  if (!head) return ::operator new((size + kPoolGrain - 1) / kPoolGrain * kPoolGrain);
  FreeBlock* block = head;
  head = block->next;
  return block;
}

// The block carries no size of its own, so the size given must fall in the same class as the one
// it was allocated with.
void RoutinePool::release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!pooled(size)) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeList(size);
  // The link is written into the freed block itself; the block freed last is reused first.
  head = new (block) FreeBlock{head};
}

}  // namespace velmora
