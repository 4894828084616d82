#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Component.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace velmora {

class CallbackOwner;

// A subscription token: whatever it owns stays connected while the token lives. A
// subscriber keeps the token in a field and drops it (reset, or by its own destruction)
// in onDestroy, so a service never calls back into a component that is gone.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&&) noexcept = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // A fresh live token, for owning one-shot completions that have no component owner.
  static Subscription make() {
    Subscription s;
    s.alive_ = std::make_shared<const char>(0);
    return s;
  }

  void reset() { alive_.reset(); }
  bool active() const { return alive_ != nullptr; }

 private:
  friend class CallbackOwner;
  std::shared_ptr<const char> alive_;
};

// Who a callback belongs to: nobody (always called), a component (skipped once the
// component is destroyed) or a subscription token (skipped once the token is dropped).
class CallbackOwner {
 public:
  CallbackOwner() = default;
  CallbackOwner(Component& owner) : kind_(Kind::Component), component_(&owner) {}
  CallbackOwner(Component* owner) : kind_(Kind::Component), component_(owner) {}
  CallbackOwner(const Subscription& token) : kind_(Kind::Token), token_(token.alive_) {}

  bool alive() const {
    switch (kind_) {
      case Kind::None:
        return true;
      case Kind::Component:
        return static_cast<bool>(component_);
      case Kind::Token:
        return !token_.expired();
    }
    return false;
  }

 private:
  enum class Kind { None, Component, Token };
  Kind kind_ = Kind::None;
  Ref<Component> component_;
  std::weak_ptr<const char> token_;
};

template <class Signature>
class Callback;

// A function object a callback can hold.
template <class F, class... Args>
concept CallableWith = std::invocable<F&, Args...>;

// A function handed to a service, with the owner that guards it. Services call it on the
// main thread during a frame; once the owner is gone it is never called.
//
//   ads.loadRewarded(unit, request, {this, [this](auto ad, auto error) { ... }});
template <class... Args>
class Callback<void(Args...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  template <CallableWith<Args...> F>
  Callback(F f) : fn_(std::move(f)) {}
  template <CallableWith<Args...> F>
  Callback(CallbackOwner owner, F f) : owner_(std::move(owner)), fn_(std::move(f)) {}

  // Has a function (whatever its owner's state).
  explicit operator bool() const { return static_cast<bool>(fn_); }
  // Would be called now.
  bool callable() const { return fn_ && owner_.alive(); }

  // Calls the function unless it is empty or its owner is gone; true when it ran.
  bool operator()(Args... args) const {
    if (!callable()) return false;
    fn_(std::forward<Args>(args)...);
    return true;
  }

 private:
  CallbackOwner owner_;
  std::function<void(Args...)> fn_;
};

}  // namespace velmora
