#pragma once

#include "platform/engine/base/Ref.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace velmora {

class Component;
class Scheduler;
struct RoutineState;

// Where routine frames (and the scheduler's records of them) live. Routines start with
// every jump, pickup and board of a run; a block freed goes on a free list by its size and
// the next block of that size reuses it, so once each kind of routine has run the game
// stops asking the heap for them. Main thread only, as routines are. Under the address
// sanitizer the heap is used directly, so it still sees every block.
class RoutinePool {
 public:
  static void* allocate(std::size_t size);
  static void release(void* block, std::size_t size) noexcept;
};

// An allocator on the pool, for the scheduler's shared records.
template <class T>
struct RoutinePoolAllocator {
  using value_type = T;
  RoutinePoolAllocator() = default;
  template <class U>
  RoutinePoolAllocator(const RoutinePoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(RoutinePool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { RoutinePool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RoutinePoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A timed routine: a coroutine owned by a component and resumed by the scheduler on the
// main thread when its wait is over. Write one as a member function returning Routine
// and start it with Component::startRoutine. It runs at once up to its first co_await.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    static void* operator new(std::size_t size) { return RoutinePool::allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutinePool::release(frame, size); }
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine so that it can be stopped on its own.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

enum class TimePolicy { Scaled, Real };

// What a suspended routine waits for.
enum class WaitKind { Running, Seconds, RealSeconds, NextFrame, NextFixedStep, External, Ready };

struct RoutineState {
  Routine::Handle handle;
  Ref<Component> owner;
  Scheduler* scheduler = nullptr;
  std::weak_ptr<RoutineState> self;
  RoutineId id;
  WaitKind wait = WaitKind::Running;
  double wakeAt = 0;               // Seconds / RealSeconds
  std::uint64_t suspendFrame = 0;  // a wait is never over in the frame it began
  bool stopped = false;
  bool running = false;
};

// Lets an outside completion (a web request, a service answer) resume a routine that
// waits on it. Waking a routine that has been stopped in the meantime does nothing.
class RoutineWaker {
 public:
  RoutineWaker() = default;
  explicit RoutineWaker(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True while the routine still waits (it was not stopped).
  bool alive() const;
  void wake() const;

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
void suspendFor(Routine::Handle h, WaitKind kind, double seconds);
RoutineWaker suspendExternal(Routine::Handle h);
}  // namespace detail

// co_await WaitSeconds{0.9f}: game seconds, scaled by the time scale (stands still while
// the game is paused).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendFor(h, WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds{1}: seconds of the real clock, running while paused.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendFor(h, WaitKind::RealSeconds, seconds); }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendFor(h, WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

// co_await NextFixedStep{}: resumes after the next fixed step (and its physics events).
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::suspendFor(h, WaitKind::NextFixedStep, 0); }
  void await_resume() const noexcept {}
};

// Base for awaiting something outside the engine: the derived awaiter starts its work in
// start(waker) and calls waker.wake() when done; the result is read in await_resume.
template <class Derived>
struct ExternalAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { static_cast<Derived*>(this)->start(detail::suspendExternal(h)); }
};

}  // namespace velmora
