#pragma once

#include "platform/services/Callback.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace velmora {

// A service event that the game listens to. Listeners are called in the order they
// subscribed, on the main thread during a frame; a listener whose owner is gone is
// skipped and forgotten. Only the service that owns the event (an EventSource) raises it.
//
// Listeners are linked nodes, and a forgotten node goes to a spare list of its thread for
// the next subscription to any event of the same kind: an ad object made mid-run gets its
// handlers without the heap once the game has had as many listeners at once before.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    releaseChain(head_);
    releaseChain(retired_);
  }

  // Connected while the returned token lives.
  [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
    Subscription token = Subscription::make();
    add(CallbackOwner(token), std::move(fn));
    return token;
  }
  // Connected while the owner (usually the subscribing component) lives.
  void subscribe(CallbackOwner owner, std::function<void(Args...)> fn) { add(std::move(owner), std::move(fn)); }

  size_t listenerCount() const {
    size_t n = 0;
    for (const Listener* l = head_; l; l = l->next) n += l->callback.callable() ? 1 : 0;
    return n;
  }

 protected:
  void raise(Args... args) {
    if (!head_) return;
    ++depth_;
    // The listeners present now: one subscribed meanwhile is linked after `last`. Nodes
    // are unlinked only once no raise is under way, so `l` stays valid.
    const Listener* last = tail_;
    const std::uint64_t clears = clears_;
    for (Listener* l = head_; l; l = l->next) {
      l->callback(args...);
      if (l == last || clears_ != clears) break;
    }
    if (--depth_ == 0) sweep();
  }
  void clearListeners() {
    ++clears_;
    if (depth_ == 0) {
      releaseChain(head_);
    } else {
      // A listener is running: its node is let go once the raise is over.
      if (tail_) {
        tail_->next = retired_;
        retired_ = head_;
      }
    }
    head_ = tail_ = nullptr;
  }

 private:
  struct Listener {
    Callback<void(Args...)> callback;
    Listener* next = nullptr;
  };

  // The spare nodes of this thread. The list itself is plain data so that an event that
  // outlives the thread's other objects (a static one, at exit) can still reach it; the
  // keeper frees the nodes when the thread ends, and later releases free theirs directly.
  struct SpareList {
    Listener* head = nullptr;
    bool closed = false;
  };
  struct SpareKeeper {
    SpareList& list;
    ~SpareKeeper() {
      list.closed = true;
      while (list.head) delete std::exchange(list.head, list.head->next);
    }
  };
  static SpareList& spares() {
    thread_local SpareList list;
    thread_local SpareKeeper keeper{list};
    (void)keeper;
    return list;
  }

  static void release(Listener* l) {
    SpareList& s = spares();
    if (s.closed) {
      delete l;
      return;
    }
    l->callback = {};
    l->next = s.head;
    s.head = l;
  }
  static void releaseChain(Listener*& chain) {
    while (chain) release(std::exchange(chain, chain->next));
  }

  void add(CallbackOwner owner, std::function<void(Args...)> fn) {
    SpareList& s = spares();
    Listener* l = s.head ? std::exchange(s.head, s.head->next) : new Listener;
    l->callback = Callback<void(Args...)>(std::move(owner), std::move(fn));
    l->next = nullptr;
    if (tail_)
      tail_->next = l;
    else
      head_ = l;
    tail_ = l;
  }

  // Unlinks the listeners whose owner is gone.
  void sweep() {
    releaseChain(retired_);
    Listener* kept = nullptr;
    Listener** link = &head_;
    while (Listener* l = *link) {
      if (l->callback.callable()) {
        kept = l;
        link = &l->next;
      } else {
        *link = l->next;
        release(l);
      }
    }
    tail_ = kept;
  }

  Listener* head_ = nullptr;
  Listener* tail_ = nullptr;
  Listener* retired_ = nullptr;
  std::uint64_t clears_ = 0;
  int depth_ = 0;
};

// The side of an event that its service holds.
template <class... Args>
class EventSource : public Event<Args...> {
 public:
  using Event<Args...>::raise;
  using Event<Args...>::clearListeners;
};

}  // namespace velmora
