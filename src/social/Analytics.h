#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {
class AnalyticsTracker;
}  // namespace velmora

// Usage analytics: hands the game's one tracker its configuration and the player's
// anonymous client id, honours the player's opt-out, and reports the start of the game,
// every change of screen and, once per installation, what the phone is. Other components
// send their own event hits through `gua`, the same tracker, so an opt-out silences
// them all. The first instance lives for the whole game; a later one removes itself.
class Analytics : public velmora::GameComponent {
 public:
  // Scene values.
  std::string trackingID;  // the property id, a deployment setting
  std::string appName = "Cargolin";
  std::string appVersion = "0.0.1";
  std::string newLevelAnalyticsEventPrefix = "mylevel-";
  bool useHTTPS = false;

  // The scene of the last screen hit.
  std::string sceneName;

  static velmora::Ref<Analytics> instance;
  // The configured tracker; null until the first Analytics has started.
  static velmora::AnalyticsTracker* gua;

  // The store entries of the tracker, sharing one prefix.
  static constexpr std::string_view kPrefsPrefix = "AnalyticsTracker";
  static constexpr std::string_view kClientIdKey = "AnalyticsTracker_clientID";
  static constexpr std::string_view disableAnalyticsByUserOptOutPrefKey = "AnalyticsTracker_optOut";
  static constexpr std::string_view kSystemInfoKey = "AnalyticsTracker_SystemInfo_since_v001";
  static constexpr std::string_view kSystemInfoCategory = "SystemInfo_since_v001";

  static Analytics* Instance() { return instance.get(); }

  // A screen hit named exactly so, without the prefix.
  static void changeScreen(std::string_view newScreenName);
  // The player's opt-out: the tracker stops (or starts again) at once, and the choice is
  // kept for the next launches.
  static void setPlayerPref_disableAnalyticsByUserOptOut(velmora::App& app, bool analyticsDisabled);
  // Whole seconds since 1970-01-01 UTC on the phone's clock, cut to 32 bits.
  static std::int32_t getPOSIXTime(velmora::App& app);

  void awake() override;
  void onSceneLoaded(const std::string& loadedScene) override;

 private:
  std::string clientId();
  void sendStartHit();
  void sendDeviceReport();

  bool duplicate_ = false;
};
