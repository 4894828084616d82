#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/present/Easing.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Component;
class Engine;
class SceneObject;

// One value of a tween argument: a number, a vector, a text, an object, a flag or an
// ease. Texts are views: a call reads its arguments at once and keeps nothing of them.
class TweenValue {
 public:
  enum class Type : std::uint8_t { None, Number, Vector, Text, Object, Flag, Ease };

  TweenValue() = default;
  TweenValue(float v) : type_(Type::Number), number_(v) {}
  TweenValue(double v) : type_(Type::Number), number_(static_cast<float>(v)) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) TweenValue(I v) : type_(Type::Number), number_(static_cast<float>(v)) {}
  // Exactly bool: a pointer never turns into a flag by accident.
  template <class B>
  requires std::same_as<B, bool> TweenValue(B v) : type_(Type::Flag), flag_(v) {}
  TweenValue(Vec3 v) : type_(Type::Vector), vector_(v) {}
  TweenValue(const char* s) : type_(Type::Text), text_(s ? s : "") {}
  TweenValue(std::string_view s) : type_(Type::Text), text_(s) {}
  TweenValue(const std::string& s) : type_(Type::Text), text_(s) {}
  TweenValue(SceneObject* o) : type_(Type::Object), object_(o) {}
  TweenValue(SceneObject& o) : type_(Type::Object), object_(&o) {}
  // A component stands for its scene object.
  TweenValue(const Component* c);
  TweenValue(const Component& c) : TweenValue(&c) {}
  TweenValue(EaseType e) : type_(Type::Ease), ease_(e) {}

  Type type() const { return type_; }
  float number() const { return number_; }
  Vec3 vector() const { return vector_; }
  std::string_view text() const { return text_; }
  SceneObject* object() const { return object_; }
  bool flag() const { return flag_; }
  EaseType ease() const { return ease_; }

 private:
  Type type_ = Type::None;
  float number_ = 0;
  Vec3 vector_{0, 0, 0};
  std::string_view text_;
  SceneObject* object_ = nullptr;
  bool flag_ = false;
  EaseType ease_ = EaseType::Linear;
};

struct TweenArg {
  std::string_view key;
  TweenValue value;
};

// The keyed arguments of a tween, in the order given, held inline so that starting a
// tween costs no heap memory:
//   {{"y", 0.5f}, {"time", 0.7f}, {"delay", 1.0f}, {"easetype", "easeincubic"},
//    {"oncomplete", "moveComplete"}, {"oncompletetarget", &someObject}}
// Keys are matched without regard to case. A later key overrides an earlier one.
class TweenArgs {
 public:
  static constexpr size_t kCapacity = 16;

  TweenArgs() = default;
  TweenArgs(std::initializer_list<TweenArg> args);
  TweenArgs& set(std::string_view key, TweenValue value);

  const TweenArg* begin() const { return args_.data(); }
  const TweenArg* end() const { return args_.data() + size_; }
  size_t size() const { return size_; }
  // Arguments beyond kCapacity were dropped (the service reports it).
  bool overflowed() const { return overflowed_; }

 private:
  std::array<TweenArg, kCapacity> args_{};
  size_t size_ = 0;
  bool overflowed_ = false;
};

// What a tween acts on: a scene object, or the object of a component.
class TweenTarget {
 public:
  TweenTarget(std::nullptr_t) {}
  TweenTarget(SceneObject* o) : object_(o) {}
  TweenTarget(SceneObject& o) : object_(&o) {}
  TweenTarget(const Component* c);
  TweenTarget(const Component& c) : TweenTarget(&c) {}
  SceneObject* object() const { return object_; }

 private:
  SceneObject* object_ = nullptr;
};

// Move, scale, rotate, fade and punch tweens keyed by name, on the game clock (a paused
// game advances neither tweens nor their delays).
//
// Keys: "position" / "scale" / "rotation" (a vector; rotations in Euler degrees) or the
// named coordinates "x", "y", "z", of which only those given move; "alpha" or "a" for
// fades; "amount" (a vector) for punches; "time" (seconds, default 1), "delay" (0),
// "easetype" (an ease name or EaseType; default easeOutExpo, also for a name the service
// does not know), "oncomplete" (a method name), "oncompletetarget" (an object; default
// the tweened one), "islocal" (moves and rotations in the parent's space instead of the
// world's), "includechildren" (fades; default true). Other keys are ignored.
//
// Moves and rotations act on the transform, scales on the local scale; a GUI texture's
// anchor is its position and its scale offset its local scale. Fades change the alpha
// of the object's GuiTexture, GuiText and Renderer colours (and of its children's).
//
// A tween takes its start values when its delay is over, follows its ease, lands on its
// target at its end time and then sends the completion, once, as a message by name to
// the target object. A tween that starts stops the running tweens of the same kind on
// the same object that drive any of the same properties (a button's release feedback
// cancels its press feedback); tweens of other properties run on side by side. Tweens
// of an inactive object wait; tweens of a destroyed object vanish without completion.
class TweenService {
 public:
  static constexpr EaseType kDefaultEase = EaseType::EaseOutExpo;
  static constexpr float kDefaultTime = 1.0f;

  explicit TweenService(Engine& engine);
  ~TweenService();
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // Each returns false, with a diagnostic, when the target is missing.
  bool moveTo(TweenTarget target, const TweenArgs& args);
  bool scaleTo(TweenTarget target, const TweenArgs& args);
  bool rotateTo(TweenTarget target, const TweenArgs& args);
  bool fadeTo(TweenTarget target, const TweenArgs& args);
  // Sets the given alpha at once and fades back to the colours the object had.
  bool fadeFrom(TweenTarget target, const TweenArgs& args);
  // Shakes the local scale by "amount" and returns it to where it was; the curve is fixed.
  bool punchScale(TweenTarget target, const TweenArgs& args);

  // Tweens of that object, waiting or running.
  bool isTweening(const SceneObject& object) const { return count(object) > 0; }
  int count(const SceneObject& object) const;
  int count() const;
  // Stops without completion.
  void stop(const SceneObject& object);
  void stopAll();

  // Frame stage 5: advances every tween by the game time since it last moved.
  void update();

 private:
  enum class Kind : std::uint8_t { Move, Scale, Rotate, Fade, Punch };
  struct Tween;

  bool create(Kind kind, TweenTarget target, const TweenArgs& args, bool fadeFromGiven);
  void addFade(Tween proto, SceneObject& object, bool fromGiven, float fromAlpha, bool includeChildren, bool isChild);
  void begin(Tween& t);
  void apply(Tween& t, float progress);
  void finish(size_t index);
  void compact();

  Engine& engine_;
  std::vector<Tween> tweens_;
  std::string completeScratch_;
  bool updating_ = false;
  size_t dead_ = 0;
};

}  // namespace velmora
