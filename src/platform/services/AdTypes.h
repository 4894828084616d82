#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The kinds of ad the ads SDK serves. A banner view is a "banner" at the standard
// 320x50 size and a "rect" at the medium-rectangle size.
enum class AdKind { Banner, Rect, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// "banner", "rect", "interstitial", "rewarded", "rewardedInterstitial", "appOpen".
std::string_view adKindName(AdKind kind);

struct AdSize {
  int width = 0;
  int height = 0;

  static constexpr AdSize banner() { return {320, 50}; }
  static constexpr AdSize mediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "top", "bottom", "topLeft", "topRight", "bottomLeft", "bottomRight", "center".
std::string_view adPositionName(AdPosition position);

// What an ad request asks for. The game sends plain requests: no keywords, no extras,
// no targeting.
struct AdRequest {
  std::vector<std::string> keywords;

  bool plain() const { return keywords.empty(); }
};

// A failed load or show, as the SDK reports it.
struct AdError {
  int code = 0;
  std::string message;
};

// Error codes of load failures, as the SDK numbers them.
namespace adErrorCode {
inline constexpr int kInternalError = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNetworkError = 2;
inline constexpr int kNoFill = 3;
}  // namespace adErrorCode

// What a rewarded ad pays out: a type and an amount.
struct Reward {
  std::string type;
  double amount = 0;
};

// A paid event's value: the currency and the value in micros of that currency.
struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;
};

}  // namespace velmora
