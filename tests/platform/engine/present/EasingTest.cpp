/*
 * Checks the easing curves by value and the lookup between ease types and their names. The first
 * tests go through applyEase, which picks a curve by EaseType. The elastic, spring and punch tests
 * call the curve functions directly and look at peaks and settling rather than at exact points.
 * The tests share no state, so they can run in any order.
 */
#include "platform/engine/present/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmora {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Casting each index to EaseType relies on the enum values running from 0 to kEaseTypeCount - 1
  // without gaps.
  for (int i = 0; i < kEaseTypeCount; ++i) {
    const auto type = static_cast<EaseType>(i);
    SCOPED_TRACE(std::string(easeName(type)));
    EXPECT_NEAR(applyEase(type, 0), 0, 1e-6);
    EXPECT_NEAR(applyEase(type, 1), 1, 1e-6);
  }
}

TEST(Easing, CurvesHaveTheirStandardShapes) {
  struct Case {
    EaseType type;
    float t;
    float expected;
  };
  // Out curves mirror in curves as 1 - in(1 - t): EaseInBounce at 0.5 is 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {EaseType::Linear, 0.3f, 0.3f},
      {EaseType::EaseInQuad, 0.5f, 0.25f},
      {EaseType::EaseOutQuad, 0.5f, 0.75f},
      {EaseType::EaseInCubic, 0.5f, 0.125f},
      {EaseType::EaseOutCubic, 0.5f, 0.875f},
      {EaseType::EaseInOutCubic, 0.25f, 0.0625f},
      {EaseType::EaseInOutCubic, 0.75f, 0.9375f},
      {EaseType::EaseInQuart, 0.5f, 0.0625f},
      {EaseType::EaseOutQuint, 0.5f, 0.96875f},
      {EaseType::EaseInOutQuint, 0.5f, 0.5f},
      {EaseType::EaseInSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
      {EaseType::EaseOutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
      {EaseType::EaseInExpo, 0.5f, std::pow(2.0f, -5.0f)},
      {EaseType::EaseOutCirc, 0.5f, std::sqrt(0.75f)},
      {EaseType::EaseOutBounce, 0.5f, 0.765625f},
      {EaseType::EaseInBounce, 0.5f, 0.234375f},
      {EaseType::EaseOutBack, 0.5f, 1.0876975f},  // overshoots
      {EaseType::EaseInBack, 0.5f, -0.0876975f},  // pulls back first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(easeName(c.type)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(applyEase(c.type, c.t), c.expected, 1e-5);
  }
}

TEST(Easing, ElasticAndSpringOvershootAndSettle) {
  float maxOut = 0;
  for (float t = 0; t <= 1; t += 0.01f) maxOut = std::max(maxOut, ease::outElastic(t));
  EXPECT_GT(maxOut, 1.2f);
  EXPECT_NEAR(ease::outElastic(0.99f), 1, 0.01);
  float maxSpring = 0;
  for (float t = 0; t <= 1; t += 0.01f) maxSpring = std::max(maxSpring, ease::spring(t));
  EXPECT_GT(maxSpring, 1.0f);
}

TEST(Easing, PunchStartsAndEndsAtRestAndDecays) {
  EXPECT_EQ(ease::punch(0.2f, 0), 0);
  EXPECT_EQ(ease::punch(0.2f, 1), 0);
  EXPECT_GT(ease::punch(0.2f, 0.05f), 0.1f);
  // The punch swings to both sides of zero, hence the absolute value; by 0.8 it must be under 0.5%
  // of its 0.2 amplitude.
  EXPECT_LT(std::abs(ease::punch(0.2f, 0.8f)), 0.001f);
}

TEST(Easing, NamesMatchWithoutRegardToCase) {
  EXPECT_EQ(easeFromName("easeOutQuint"), EaseType::EaseOutQuint);
  EXPECT_EQ(easeFromName("easeoutquint"), EaseType::EaseOutQuint);
  EXPECT_EQ(easeFromName("easeincubic"), EaseType::EaseInCubic);
  EXPECT_EQ(easeFromName("EASEINOUTCIRC"), EaseType::EaseInOutCirc);
  EXPECT_EQ(easeFromName("linear"), EaseType::Linear);
  // One letter short of easeOutQuint: a prefix must not match.
  EXPECT_EQ(easeFromName("easeOutQuin"), std::nullopt);
  EXPECT_EQ(easeFromName(""), std::nullopt);
  // The round trip also fails if two types share a name, since the lookup can return just one of
  // them.
  for (int i = 0; i < kEaseTypeCount; ++i) {
    const auto type = static_cast<EaseType>(i);
    EXPECT_EQ(easeFromName(easeName(type)), type);
  }
}

}  // namespace
}  // namespace velmora
