#pragma once

#include "platform/services/Callback.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

// A service event that the game listens to. Listeners are called in the order they
// subscribed, on the main thread during a frame; a listener whose owner is gone is
// skipped and forgotten. Only the service that owns the event (an EventSource) raises it.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Connected while the returned token lives.
  [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
    Subscription token = Subscription::make();
    add(CallbackOwner(token), std::move(fn));
    return token;
  }
  // Connected while the owner (usually the subscribing component) lives.
  void subscribe(CallbackOwner owner, std::function<void(Args...)> fn) { add(std::move(owner), std::move(fn)); }

  size_t listenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->callback.callable(); }));
  }

 protected:
  void raise(Args... args) {
    ++depth_;
    // Index loop over the listeners present now: a listener may subscribe more.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      // Held by value: a listener that subscribes may move the list under us.
      std::shared_ptr<Listener> l = listeners_[i];
      l->callback(args...);
    }
    if (--depth_ == 0) std::erase_if(listeners_, [](const auto& l) { return !l->callback.callable(); });
  }
  void clearListeners() { listeners_.clear(); }

 private:
  struct Listener {
    Callback<void(Args...)> callback;
  };

  void add(CallbackOwner owner, std::function<void(Args...)> fn) {
    listeners_.push_back(
        std::make_shared<Listener>(Listener{Callback<void(Args...)>(std::move(owner), std::move(fn))}));
  }

  std::vector<std::shared_ptr<Listener>> listeners_;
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
