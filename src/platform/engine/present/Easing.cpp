/*
 * Holds the easing formulas and the table that ties each one to its EaseType and its name.
 * applyEase() indexes the table by the enum value, easeFromName() searches it and returns the
 * index as the enum, and easeName() reads the name back. The functions are stateless. Most in-out
 * curves double t and join two half-height pieces at t = 0.5, where both must give 0.5 to avoid a
 * jump.
 */
#include "platform/engine/present/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace ease {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// The quarter-period shift makes the wave -1 at t = 0, which is what lets the elastic curves meet
// their end value: outElastic's formula gives 1 * -1 + 1 = 0 there.
float elasticWave(float t, float period) { return std::sin((t - period * 0.25f) * (2 * kPi) / period); }
}  // namespace

float linear(float t) { return t; }

float spring(float t) {
  // Beyond 1 the pow below would take a negative base with a fractional exponent and return NaN.
  t = std::clamp(t, 0.0f, 1.0f);
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

float inQuad(float t) { return t * t; }
float outQuad(float t) { return t * (2 - t); }
float inOutQuad(float t) {
  t *= 2;
  if (t < 1) return 0.5f * t * t;
  // Second half, measured from the midpoint: t = 0.75 becomes 0.5 here and yields 0.875, mirroring
  // 0.125 at t = 0.25.
  t -= 1;
  return -0.5f * (t * (t - 2) - 1);
}

float inCubic(float t) { return t * t * t; }
float outCubic(float t) {
  t -= 1;
  return t * t * t + 1;
}
float inOutCubic(float t) {
  t *= 2;
  if (t < 1) return 0.5f * t * t * t;
  // Shifts the second half to run from -1 to 0, so the curve flattens at the end: t = 0.75 becomes
  // -0.5 and yields 0.9375.
  t -= 2;
  return 0.5f * (t * t * t + 2);
}

float inQuart(float t) { return t * t * t * t; }
float outQuart(float t) {
  t -= 1;
  // An even power loses the sign of the shifted t, hence the negation that the cubic and quintic
  // forms do not need.
  return -(t * t * t * t - 1);
}
float inOutQuart(float t) {
  t *= 2;
  if (t < 1) return 0.5f * t * t * t * t;
  t -= 2;
  return -0.5f * (t * t * t * t - 2);
}

float inQuint(float t) { return t * t * t * t * t; }
float outQuint(float t) {
  t -= 1;
  return t * t * t * t * t + 1;
}
float inOutQuint(float t) {
  t *= 2;
  if (t < 1) return 0.5f * t * t * t * t * t;
  t -= 2;
  return 0.5f * (t * t * t * t * t + 2);
}

float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float outSine(float t) { return std::sin(t * kPi / 2); }
float inOutSine(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// The exponential curves never quite reach their ends; pin them so a tween starts and
// stops where it should.
float inExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float outExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float inOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  t *= 2;
  if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
  t -= 1;
  return 0.5f * (2 - std::pow(2.0f, -10 * t));
}

// The max keeps the square root real when t lies slightly outside the unit interval.
float inCirc(float t) { return -(std::sqrt(std::max(0.0f, 1 - t * t)) - 1); }
float outCirc(float t) {
  t -= 1;
  return std::sqrt(std::max(0.0f, 1 - t * t));
}
float inOutCirc(float t) {
  t *= 2;
  if (t < 1) return -0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) - 1);
  t -= 2;
  return 0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) + 1);
}

float inElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  t -= 1;
  return -(std::pow(2.0f, 10 * t) * elasticWave(t, kElasticPeriod));
}
float outElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2.0f, -10 * t) * elasticWave(t, kElasticPeriod) + 1;
}
float inOutElastic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The longer period slows the swing, as each half here covers its wave in half the time.
  constexpr float period = kElasticPeriod * 1.5f;
  // Maps t to -1..1, so the swing grows up to the midpoint and decays after it; both branches
  // approach 0.5 at 0.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * elasticWave(t, period);
  return 0.5f * std::pow(2.0f, -10 * t) * elasticWave(t, period) + 1;
}

float inBack(float t) {
  constexpr float s = kBackOvershoot;
  // Negative until t = s / (s + 1), about 0.63, which is the pull back before the start: t = 0.5
  // gives about -0.088.
  return t * t * ((s + 1) * t - s);
}
float outBack(float t) {
  constexpr float s = kBackOvershoot;
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}
float inOutBack(float t) {
  // Each half is scaled by 0.5, so the larger constant keeps the overshoot at about a tenth of the
  // way, as in inBack and outBack.
  constexpr float s = kBackOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float outBounce(float t) {
  // This is 2.75 squared, so the first arc reaches exactly 1 at t = 1 / 2.75. The later arcs are
  // centred on their own low points, 0.75, 0.9375 and 0.984375, and meet at 1.
  constexpr float n = 7.5625f;
  if (t < 1 / 2.75f) return n * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return n * t * t + 0.984375f;
}
// Running outBounce backwards and upside down gives the small bounces first.
float inBounce(float t) { return 1 - outBounce(1 - t); }
float inOutBounce(float t) {
  if (t < 0.5f) return inBounce(t * 2) * 0.5f;
  return outBounce(t * 2 - 1) * 0.5f + 0.5f;
}

float punch(float amplitude, float t) {
  if (t <= 0 || t >= 1) return 0;
  // The first peak comes near t = 0.075, where the decay is about 0.59, so an amplitude of 10
  // reaches about 5.9.
  return amplitude * std::pow(2.0f, -10 * t) * std::sin(t * (2 * kPi) / kElasticPeriod);
}

}  // namespace ease

namespace {
// A row's position is its EaseType value, so a new curve needs its row and its enumerator at the
// same place.
struct EaseEntry {
  std::string_view name;
  float (*fn)(float);
};

// In the order of EaseType.
constexpr std::array<EaseEntry, kEaseTypeCount> kEases{{
    {"linear", ease::linear},
    {"spring", ease::spring},
    {"easeInQuad", ease::inQuad},
    {"easeOutQuad", ease::outQuad},
    {"easeInOutQuad", ease::inOutQuad},
    {"easeInCubic", ease::inCubic},
    {"easeOutCubic", ease::outCubic},
    {"easeInOutCubic", ease::inOutCubic},
    {"easeInQuart", ease::inQuart},
    {"easeOutQuart", ease::outQuart},
    {"easeInOutQuart", ease::inOutQuart},
    {"easeInQuint", ease::inQuint},
    {"easeOutQuint", ease::outQuint},
    {"easeInOutQuint", ease::inOutQuint},
    {"easeInSine", ease::inSine},
    {"easeOutSine", ease::outSine},
    {"easeInOutSine", ease::inOutSine},
    {"easeInExpo", ease::inExpo},
    {"easeOutExpo", ease::outExpo},
    {"easeInOutExpo", ease::inOutExpo},
    {"easeInCirc", ease::inCirc},
    {"easeOutCirc", ease::outCirc},
    {"easeInOutCirc", ease::inOutCirc},
    {"easeInElastic", ease::inElastic},
    {"easeOutElastic", ease::outElastic},
    {"easeInOutElastic", ease::inOutElastic},
    {"easeInBack", ease::inBack},
    {"easeOutBack", ease::outBack},
    {"easeInOutBack", ease::inOutBack},
    {"easeInBounce", ease::inBounce},
    {"easeOutBounce", ease::outBounce},
    {"easeInOutBounce", ease::inOutBounce},
}};

// Folds ASCII letters only, independent of the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}
}  // namespace

float applyEase(EaseType type, float t) {
  const auto i = static_cast<size_t>(type);
  // The cast turns a negative value into a huge index, so one comparison catches both ends; an
  // unknown type eases linearly.
  return i < kEases.size() ? kEases[i].fn(t) : t;
}

std::optional<EaseType> easeFromName(std::string_view name) {
  for (size_t i = 0; i < kEases.size(); ++i)
    if (equalsIgnoringCase(kEases[i].name, name)) return static_cast<EaseType>(i);
  return std::nullopt;
}

std::string_view easeName(EaseType type) {
  const auto i = static_cast<size_t>(type);
  return i < kEases.size() ? kEases[i].name : std::string_view{};
}

}  // namespace velmora
