/*
 * Maps ad kinds and positions to fixed texts; the returned views point at string literals, so they
 * never expire.
 */
#include "platform/services/AdTypes.h"

namespace velmora {

std::string_view adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Rect:
      return "rect";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdKind::AppOpen:
      return "appOpen";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; having no default
  // label lets compilers warn about a kind without a case.
  return "unknown";
}

std::string_view adPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "topLeft";
    case AdPosition::TopRight:
      return "topRight";
    case AdPosition::BottomLeft:
      return "bottomLeft";
    case AdPosition::BottomRight:
      return "bottomRight";
    case AdPosition::Center:
      return "center";
  }
  return "unknown";
}

}  // namespace velmora
