/*
 * Turns keyed arguments into timed changes of position, scale, rotation or alpha and plays them on
 * the game clock. create parses the arguments into a Tween and appends it to tweens_; for a fade,
 * addFade appends one per object covered. update takes a live tween through its delay, then begin
 * for the start values, apply for the value of the moment and finish for the completion message. A
 * tween that ends is only marked dead; compact erases it once no update pass is walking the list,
 * because completions may start or stop tweens in mid-pass.
 */
#include "platform/engine/present/TweenService.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace velmora {

namespace {
// Frame times add up in floating point; a tween whose end lies within this of the game
// clock has reached it.
constexpr double kTimeEpsilon = 1e-6;
constexpr unsigned kAlphaBit = 1u << 3;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the key is lowered, so `name` must be written in lower case or it can never match.
bool keyIs(std::string_view key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (lower(key[i]) != name[i]) return false;
  return true;
}

// The phrases complete the wrong-type warning, as in "'time' needs a number, not a text".
std::string_view typeName(TweenValue::Type t) {
  switch (t) {
    case TweenValue::Type::None:
      return "nothing";
    case TweenValue::Type::Number:
      return "a number";
    case TweenValue::Type::Vector:
      return "a vector";
    case TweenValue::Type::Text:
      return "a text";
    case TweenValue::Type::Object:
      return "an object";
    case TweenValue::Type::Flag:
      return "a flag";
    case TweenValue::Type::Ease:
      return "an ease";
  }
  return "?";
}

// The angle equal to `to` that lies at most half a turn from `from`, so a rotation takes
// the short way round (from 20 to 330.95 degrees goes back by 49.05).
float nearestAngle(float from, float to) {
  // fmod leaves d between -360 and 360, so one correction by a full turn is enough: from 10 to
  // 350, d is 340, becomes -20, and the result is -10.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d;
}
}  // namespace

// ---- arguments ------------------------------------------------------------------------

TweenValue::TweenValue(const Component* c) : type_(Type::Object), object_(c ? &c->sceneObject() : nullptr) {}

TweenTarget::TweenTarget(const Component* c) : object_(c ? &c->sceneObject() : nullptr) {}

TweenArgs::TweenArgs(std::initializer_list<TweenArg> args) {
  for (const TweenArg& a : args) set(a.key, a.value);
}

// Appends without looking for an equal key; the later one wins because create reads the arguments
// in order. A 17th argument is dropped and leaves only the overflow flag behind.
TweenArgs& TweenArgs::set(std::string_view key, TweenValue value) {
  if (size_ == kCapacity) {
    overflowed_ = true;
    return *this;
  }
  args_[size_++] = TweenArg{key, value};
  return *this;
}

// ---- the service ----------------------------------------------------------------------

struct TweenService::Tween {
  Kind kind = Kind::Move;
  Ref<SceneObject> object;
  Ref<SceneObject> completeTarget;
  bool completeTargetGiven = false;
  std::string onComplete;
  EaseType ease = kDefaultEase;
  float duration = kDefaultTime;
  // Counts down in update and may end below zero; the part below zero is time the tween has
  // already run.
  double delayLeft = 0;
  double elapsed = 0;
  double clock = 0;      // game time up to which this tween has advanced
  unsigned props = 0;    // x, y, z (bits 0 to 2) or the alpha (bit 3)
  Vec3 target{0, 0, 0};  // punches: the amount
  // Filled by begin, not at creation, so changes made to the object during the delay are
  // respected.
  Vec3 from{0, 0, 0};
  bool local = false;
  bool started = false;
  bool dead = false;
  bool isChild = false;  // a fade's share on a child: no completion of its own
  // Fades.
  float alpha = 0;
  bool alphaTargetFixed = false;  // fade-from: the colours it had are the target
  Ref<GuiTexture> fadeTexture;
  Ref<GuiText> fadeText;
  Ref<Renderer> fadeRenderer;
  // Both arrays are indexed by the slots of forEachFadeSlot: 0 texture, 1 text, 2 renderer.
  std::array<float, 3> fromAlpha{};
  std::array<float, 3> toAlpha{};
};

namespace {
// Calls fn with the slot number, the current alpha and a setter for each component that is
// present. Null ones are skipped, so an object may have none of the three.
template <class Fn>
void forEachFadeSlot(GuiTexture* tex, GuiText* text, Renderer* renderer, Fn&& fn) {
  if (tex) fn(0, tex->color.a, [tex](float a) { tex->color.a = a; });
  if (text) fn(1, text->color.a, [text](float a) { text->color.a = a; });
  if (renderer) fn(2, renderer->alpha(), [renderer](float a) { renderer->setAlpha(a); });
}
}  // namespace

TweenService::TweenService(Engine& engine) : engine_(engine) {
  tweens_.reserve(64);
  completeScratch_.reserve(32);
}

// Defined here because Tween is complete only in this file and the vector's destructor needs its
// full type.
TweenService::~TweenService() = default;

bool TweenService::moveTo(TweenTarget target, const TweenArgs& args) { return create(Kind::Move, target, args, false); }
bool TweenService::scaleTo(TweenTarget target, const TweenArgs& args) {
  return create(Kind::Scale, target, args, false);
}
bool TweenService::rotateTo(TweenTarget target, const TweenArgs& args) {
  return create(Kind::Rotate, target, args, false);
}
bool TweenService::fadeTo(TweenTarget target, const TweenArgs& args) { return create(Kind::Fade, target, args, false); }
bool TweenService::fadeFrom(TweenTarget target, const TweenArgs& args) {
  return create(Kind::Fade, target, args, true);
}
bool TweenService::punchScale(TweenTarget target, const TweenArgs& args) {
  return create(Kind::Punch, target, args, false);
}

bool TweenService::create(Kind kind, TweenTarget target, const TweenArgs& args, bool fadeFromGiven) {
  // Indexed by the value of Kind, so the order must match the enum.
  static constexpr std::string_view kKindNames[] = {"move", "scale", "rotate", "fade", "punch"};
  const std::string_view kindName = kKindNames[static_cast<int>(kind)];
  SceneObject* obj = target.object();
  if (!obj || obj->markedForDestroy()) {
    engine_.log().warn("{} tween skipped: its object is missing", kindName);
    return false;
  }
  if (args.overflowed())
    engine_.log().warn("{} tween of {}: more than {} arguments, the rest ignored", kindName, obj->name(),
                       TweenArgs::kCapacity);

  Tween t;
  t.kind = kind;
  // The delay counts from this moment. A tween created by a completion gets the clock of the
  // running pass and so advances by zero in it.
  t.clock = engine_.time().time();
  std::optional<Vec3> whole;
  std::array<std::optional<float>, 3> coords;
  std::optional<float> alpha;
  bool includeChildren = true;
  // Stays empty for fades, which take no vector.
  std::string_view wholeKey = kind == Kind::Move     ? "position"
                              : kind == Kind::Scale  ? "scale"
                              : kind == Kind::Rotate ? "rotation"
                              : kind == Kind::Punch  ? "amount"
                                                     : std::string_view{};

  auto wrongType = [&](const TweenArg& a, TweenValue::Type wanted) {
    engine_.log().warn("{} tween of {}: '{}' needs {}, not {}; ignored", kindName, obj->name(), a.key, typeName(wanted),
                       typeName(a.value.type()));
  };
  // Gives nothing, after a warning, for a wrong type or a NaN, so the caller keeps the value it
  // had. A NaN let through as a coordinate would end up in the transform.
  auto number = [&](const TweenArg& a) -> std::optional<float> {
    if (a.value.type() != TweenValue::Type::Number) {
      wrongType(a, TweenValue::Type::Number);
      return std::nullopt;
    }
    if (std::isnan(a.value.number())) {
      engine_.log().warn("{} tween of {}: '{}' is not a number; ignored", kindName, obj->name(), a.key);
      return std::nullopt;
    }
    return a.value.number();
  };

  for (const TweenArg& a : args) {
    const std::string_view k = a.key;
    const TweenValue::Type type = a.value.type();
    if (keyIs(k, "time")) {
      if (auto v = number(a)) t.duration = std::max(0.0f, *v);
    } else if (keyIs(k, "delay")) {
      if (auto v = number(a)) t.delayLeft = std::max(0.0f, *v);
    } else if (keyIs(k, "easetype")) {
      if (type == TweenValue::Type::Ease) {
        t.ease = a.value.ease();
      } else if (type == TweenValue::Type::Text) {
        if (auto e = easeFromName(a.value.text())) {
          t.ease = *e;
        } else {
          // An unknown name also undoes an ease set by an earlier argument, unlike a value of the
          // wrong type, which changes nothing.
          t.ease = kDefaultEase;
          engine_.log().debug("{} tween of {}: no ease named '{}'; {} used", kindName, obj->name(), a.value.text(),
                              easeName(kDefaultEase));
        }
      } else {
        wrongType(a, TweenValue::Type::Text);
      }
    } else if (keyIs(k, "oncomplete")) {
      if (type == TweenValue::Type::Text)
        t.onComplete.assign(a.value.text());
      else
        wrongType(a, TweenValue::Type::Text);
    } else if (keyIs(k, "oncompletetarget")) {
      if (type != TweenValue::Type::Object) {
        wrongType(a, TweenValue::Type::Object);
      } else if (!a.value.object()) {
        engine_.log().warn("{} tween of {}: no completion target given; the tweened object receives it", kindName,
                           obj->name());
      } else {
        t.completeTarget = a.value.object();
        t.completeTargetGiven = true;
      }
    } else if (keyIs(k, "islocal")) {
      if (type == TweenValue::Type::Flag)
        t.local = a.value.flag();
      else
        wrongType(a, TweenValue::Type::Flag);
    } else if (kind != Kind::Fade && (keyIs(k, "x") || keyIs(k, "y") || keyIs(k, "z"))) {
      // The letter gives the index: 'Y' is lowered to 'y', and 'y' - 'x' is 1.
      if (auto v = number(a)) coords[static_cast<size_t>(lower(k[0]) - 'x')] = *v;
    } else if (!wholeKey.empty() && keyIs(k, wholeKey)) {
      if (type == TweenValue::Type::Vector)
        whole = a.value.vector();
      else
        wrongType(a, TweenValue::Type::Vector);
    } else if (kind == Kind::Fade && (keyIs(k, "alpha") || keyIs(k, "a"))) {
      if (auto v = number(a)) alpha = *v;
    } else if (kind == Kind::Fade && keyIs(k, "includechildren")) {
      if (type == TweenValue::Type::Flag)
        includeChildren = a.value.flag();
      else
        wrongType(a, TweenValue::Type::Flag);
    }
    // Any other key is not one of this tween's ("easytype" among them) and is ignored.
  }

  if (kind == Kind::Fade) {
    if (alpha) {
      t.props = kAlphaBit;
      t.alpha = *alpha;
    }
    // The name is taken out before addFade copies the tween for every child, then given to the
    // root alone. addFade appends the root before its children, so the root sits at the old size
    // of the list.
    std::string name = std::move(t.onComplete);
    const size_t rootIndex = tweens_.size();
    addFade(t, *obj, fadeFromGiven, t.alpha, includeChildren, false);
    tweens_[rootIndex].onComplete = std::move(name);
    return true;
  }
  // A whole vector wins over single coordinates given beside it.
  if (whole) {
    t.target = *whole;
    t.props = 7;
  } else {
    // Only the named axes get a bit: {"y", 0.5f} alone gives props 2. With no axis named, props
    // stays 0 and the tween moves nothing but still runs its time and sends its completion.
    for (size_t i = 0; i < 3; ++i)
      if (coords[i]) {
        t.target[static_cast<int>(i)] = *coords[i];
        t.props |= 1u << i;
      }
  }
  if (kind == Kind::Punch) {
    // A punch drives only the axes it shakes.
    for (int i = 0; i < 3; ++i)
      if (t.target[i] == 0) t.props &= ~(1u << i);
  }
  t.object = obj;
  tweens_.push_back(std::move(t));
  return true;
}

// Appends a tween for the object, then goes down through its children depth first. For a
// fade-from, the current alphas are stored as targets before the given alpha overwrites them; the
// components found here are the ones the whole fade uses.
void TweenService::addFade(Tween proto, SceneObject& object, bool fromGiven, float fromAlpha, bool includeChildren,
                           bool isChild) {
  Tween t = proto;
  t.object = &object;
  t.isChild = isChild;
  if (fromGiven && t.props) {
    // Shown at the given alpha at once, even before the delay is over.
    t.alphaTargetFixed = true;
    t.fadeTexture = object.getComponent<GuiTexture>();
    t.fadeText = object.getComponent<GuiText>();
    t.fadeRenderer = object.getComponent<Renderer>();
    forEachFadeSlot(t.fadeTexture.get(), t.fadeText.get(), t.fadeRenderer.get(),
                    [&](int slot, float current, auto set) {
                      t.toAlpha[static_cast<size_t>(slot)] = current;
                      set(fromAlpha);
                    });
  }
  tweens_.push_back(std::move(t));
  if (!includeChildren) return;
  const auto& children = object.transform().children();
  for (size_t i = 0; i < children.size(); ++i)
    addFade(proto, children[i]->sceneObject(), fromGiven, fromAlpha, true, true);
}

// Runs once, when the delay is over: reads the start values, then marks dead the running tweens
// this one replaces.
void TweenService::begin(Tween& t) {
  t.started = true;
  SceneObject& obj = *t.object;
  Transform& tr = obj.transform();
  switch (t.kind) {
    case Kind::Move:
      t.from = t.local ? tr.localPosition() : tr.position();
      break;
    case Kind::Scale:
    case Kind::Punch:
      t.from = tr.localScale();
      break;
    case Kind::Rotate:
      t.from = t.local ? tr.localEulerAngles() : tr.eulerAngles();
      // The target is rewritten as an angle near the start, possibly outside 0 to 360, so plain
      // interpolation in apply takes the short way.
      for (int i = 0; i < 3; ++i)
        if (t.props & (1u << i)) t.target[i] = nearestAngle(t.from[i], t.target[i]);
      break;
    case Kind::Fade:
      if (!t.alphaTargetFixed) {
        t.fadeTexture = obj.getComponent<GuiTexture>();
        t.fadeText = obj.getComponent<GuiText>();
        t.fadeRenderer = obj.getComponent<Renderer>();
      }
      forEachFadeSlot(t.fadeTexture.get(), t.fadeText.get(), t.fadeRenderer.get(), [&](int slot, float current, auto) {
        t.fromAlpha[static_cast<size_t>(slot)] = current;
        if (!t.alphaTargetFixed) t.toAlpha[static_cast<size_t>(slot)] = t.alpha;
      });
      break;
  }
  if (t.props == 0) return;
  // Tweens still in their delay are spared; they do their own replacing when they start. An x move
  // (bit 1) and a y move (bit 2) share no bit and both go on. Dead ones are only marked, since
  // erasing here would shift the list under update and under `t`.
  for (Tween& other : tweens_) {
    if (&other == &t || other.dead || !other.started || other.kind != t.kind || (other.props & t.props) == 0) continue;
    if (other.object.get() != &obj) continue;
    other.dead = true;
    ++dead_;
  }
}

void TweenService::apply(Tween& t, float progress) {
  const bool end = progress >= 1;
  const float e = end ? 1 : applyEase(t.ease, progress);
  // The end value is the target itself, not the interpolation, so no rounding error remains.
  auto eased = [&](int i) { return end ? t.target[i] : t.from[i] + (t.target[i] - t.from[i]) * e; };
  Transform& tr = t.object->transform();
  switch (t.kind) {
    case Kind::Move: {
      // Starting from the current position leaves the unnamed axes to whatever else moves them.
      Vec3 p = t.local ? tr.localPosition() : tr.position();
      const Vec3 before = p;
      for (int i = 0; i < 3; ++i)
        if (t.props & (1u << i)) p[i] = eased(i);
      if (p == before) break;
      if (t.local)
        tr.setLocalPosition(p);
      else
        tr.setPosition(p);
      break;
    }
    case Kind::Scale: {
      Vec3 s = tr.localScale();
      const Vec3 before = s;
      for (int i = 0; i < 3; ++i)
        if (t.props & (1u << i)) s[i] = eased(i);
      if (s != before) tr.setLocalScale(s);
      break;
    }
    case Kind::Rotate: {
      // Without this, a rotation that names no axis would write its start angles back over any
      // other change.
      if (t.props == 0) break;
      // Unnamed axes keep their start angles: Euler angles read back from a rotation
      // need not be the ones that were set.
      Vec3 r = t.from;
      for (int i = 0; i < 3; ++i)
        if (t.props & (1u << i)) r[i] = eased(i);
      if (t.local)
        tr.setLocalEulerAngles(r);
      else
        tr.setEulerAngles(r);
      break;
    }
    case Kind::Punch: {
      Vec3 s = tr.localScale();
      const Vec3 before = s;
      for (int i = 0; i < 3; ++i) {
        if (!(t.props & (1u << i))) continue;
        const float amount = t.target[i];
        // The curve gets the size of the amount and the sign is put back afterwards. Adding to
        // `from` rather than to the current scale keeps the shakes from piling up.
        const float shake = ease::punch(std::abs(amount), end ? 1.0f : progress);
        s[i] = t.from[i] + (amount < 0 ? -shake : shake);
      }
      if (s != before) tr.setLocalScale(s);
      break;
    }
    case Kind::Fade:
      if (t.props == 0) break;
      // The references are looked up again each time, so a component that has gone is skipped
      // while the others fade on.
      forEachFadeSlot(t.fadeTexture.get(), t.fadeText.get(), t.fadeRenderer.get(), [&](int slot, float, auto set) {
        const auto s = static_cast<size_t>(slot);
        set(end ? t.toAlpha[s] : t.fromAlpha[s] + (t.toAlpha[s] - t.fromAlpha[s]) * e);
      });
      break;
  }
}

void TweenService::update() {
  updating_ = true;
  const double now = engine_.time().time();
  // Index loop: completions may start tweens, which join this pass with no time to run.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    SceneObject* obj = t.object.get();
    if (!obj || obj->markedForDestroy()) {
      t.dead = true;
      ++dead_;
      continue;
    }
    const double dt = now - t.clock;
    // Moved on before the activity check, so time spent inactive is dropped: after three seconds
    // inactive, a tween resumes where it stopped instead of jumping ahead.
    t.clock = now;
    if (!obj->activeInHierarchy()) continue;
    if (!t.started) {
      t.delayLeft -= dt;
      if (t.delayLeft > kTimeEpsilon) continue;
      // The tween started when its delay ran out, which may lie inside this frame.
      t.elapsed = std::max(0.0, -t.delayLeft);
      begin(t);
    } else {
      t.elapsed += dt;
    }
    // A duration of zero is done at once, so the division below never sees it.
    const bool done = t.elapsed + kTimeEpsilon >= t.duration;
    apply(t, done ? 1.0f : static_cast<float>(t.elapsed / t.duration));
    if (done) finish(i);  // may add tweens: `t` is not used past this point
  }
  updating_ = false;
  compact();
}

// The tween is dead before its message goes out, so a receiver that asks isTweening no longer
// counts it.
void TweenService::finish(size_t index) {
  Tween& t = tweens_[index];
  t.dead = true;
  ++dead_;
  if (t.isChild || t.onComplete.empty()) return;
  // A target that was given but has since gone gets no message, and the tweened object does not
  // stand in for it.
  SceneObject* target = t.completeTargetGiven ? t.completeTarget.get() : t.object.get();
  if (!target) return;
  // The name leaves the tween before the call, which may grow the list.
  completeScratch_.swap(t.onComplete);
  target->sendMessage(completeScratch_);
}

// A fade over children counts once on each object it covers, not as a whole on its root.
int TweenService::count(const SceneObject& object) const {
  int n = 0;
  for (const Tween& t : tweens_)
    if (!t.dead && t.object.get() == &object) ++n;
  return n;
}

// Leaves out tweens whose object has gone but which update has not yet marked dead.
int TweenService::count() const {
  int n = 0;
  for (const Tween& t : tweens_)
    if (!t.dead && t.object) ++n;
  return n;
}

// Matches this object only: the shares a fade has on its children run on.
void TweenService::stop(const SceneObject& object) {
  for (Tween& t : tweens_)
    if (!t.dead && t.object.get() == &object) {
      t.dead = true;
      ++dead_;
    }
  compact();
}

void TweenService::stopAll() {
  for (Tween& t : tweens_)
    if (!t.dead) {
      t.dead = true;
      ++dead_;
    }
  compact();
}

// Does nothing during an update pass, where erasing would shift the indices and the references in
// use; update calls it again after its loop.
void TweenService::compact() {
  if (updating_ || dead_ == 0) return;
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
  dead_ = 0;
}

}  // namespace velmora
