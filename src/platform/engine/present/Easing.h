#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// The ease curves of the tween service. Each maps the share of a tween's time that has
// passed (0 to 1) to the share of the way covered; back, elastic and spring overshoot.
enum class EaseType {
  Linear,
  Spring,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInQuart,
  EaseOutQuart,
  EaseInOutQuart,
  EaseInQuint,
  EaseOutQuint,
  EaseInOutQuint,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
  EaseInCirc,
  EaseOutCirc,
  EaseInOutCirc,
  EaseInElastic,
  EaseOutElastic,
  EaseInOutElastic,
  EaseInBack,
  EaseOutBack,
  EaseInOutBack,
  EaseInBounce,
  EaseOutBounce,
  EaseInOutBounce,
};

inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::EaseInOutBounce) + 1;

// The standard easing equations, on the unit interval.
namespace ease {
float linear(float t);
float spring(float t);
float inQuad(float t);
float outQuad(float t);
float inOutQuad(float t);
float inCubic(float t);
float outCubic(float t);
float inOutCubic(float t);
float inQuart(float t);
float outQuart(float t);
float inOutQuart(float t);
float inQuint(float t);
float outQuint(float t);
float inOutQuint(float t);
float inSine(float t);
float outSine(float t);
float inOutSine(float t);
float inExpo(float t);
float outExpo(float t);
float inOutExpo(float t);
float inCirc(float t);
float outCirc(float t);
float inOutCirc(float t);
float inElastic(float t);
float outElastic(float t);
float inOutElastic(float t);
float inBack(float t);
float outBack(float t);
float inOutBack(float t);
float inBounce(float t);
float outBounce(float t);
float inOutBounce(float t);

// A decaying shake that starts and ends at 0 and peaks near `amplitude` early on; the
// curve of punch tweens, which return to where they began.
float punch(float amplitude, float t);
}  // namespace ease

float applyEase(EaseType type, float t);

// Names as the game writes them ("easeOutQuint", "linear"), matched without regard to
// case, so "easeincubic" is EaseInCubic.
std::optional<EaseType> easeFromName(std::string_view name);
std::string_view easeName(EaseType type);

}  // namespace velmora
