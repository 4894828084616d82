#pragma once

#include <type_traits>

namespace velmora {

class RefBase;

// Base of everything a weak reference can point to (scene objects, transforms,
// components). When the object goes away, every reference to it reads null, so "does
// the ad controller exist" is a null test and never a dangling pointer.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  ~Trackable() { invalidateRefs(); }

  // Nulls every reference now. The engine calls it before the derived part of the object
  // is torn down, so no reference observes a half-destroyed object.
  void invalidateRefs();

 private:
  friend class RefBase;
  RefBase* refs_ = nullptr;
};

// The untyped part of Ref<T>: an intrusive list node in the target's list of references.
class RefBase {
 public:
  RefBase() = default;
  ~RefBase() { detach(); }
  RefBase(const RefBase&) = delete;
  RefBase& operator=(const RefBase&) = delete;

  explicit operator bool() const { return target_ != nullptr; }

 protected:
  void attach(Trackable* target) {
    target_ = target;
    if (!target) return;
    next_ = target->refs_;
    if (next_) next_->prev_ = this;
    prev_ = nullptr;
    target->refs_ = this;
  }
  void detach() {
    if (!target_) return;
    if (prev_)
      prev_->next_ = next_;
    else
      target_->refs_ = next_;
    if (next_) next_->prev_ = prev_;
    target_ = nullptr;
    prev_ = next_ = nullptr;
  }

  Trackable* target_ = nullptr;

 private:
  friend class Trackable;
  RefBase* prev_ = nullptr;
  RefBase* next_ = nullptr;
};

inline void Trackable::invalidateRefs() {
  RefBase* r = refs_;
  refs_ = nullptr;
  while (r) {
    RefBase* next = r->next_;
    r->target_ = nullptr;
    r->prev_ = r->next_ = nullptr;
    r = next;
  }
}

// A weak reference that becomes null when its target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { attach(toTrackable(p)); }
  Ref(T& p) { attach(toTrackable(&p)); }
  Ref(const Ref& o) : RefBase() { attach(o.target_); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) { attach(toTrackable(o.get())); }
  Ref& operator=(const Ref& o) {
    if (this != &o) {
      Trackable* t = o.target_;
      detach();
      attach(t);
    }
    return *this;
  }
  Ref& operator=(T* p) {
    detach();
    attach(toTrackable(p));
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    detach();
    return *this;
  }

  T* get() const { return target_ ? fromTrackable(target_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return target_ != nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(const Ref& o) const { return target_ == o.target_; }

 private:
  static Trackable* toTrackable(T* p) {
    return p ? static_cast<Trackable*>(const_cast<std::remove_const_t<T>*>(p)) : nullptr;
  }
  static T* fromTrackable(Trackable* t) { return static_cast<T*>(t); }
};

}  // namespace velmora
