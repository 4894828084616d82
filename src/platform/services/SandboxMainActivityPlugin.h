#pragma once

#include "platform/services/SandboxPluginClass.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Trace;

// The maker's main plug-in class "com.example.passmsg.MainActivity" on the sandbox phone:
// toasts, its own interstitials, the rating prompt, shares, pop-ups, the promo-code
// dialog, the installed-app test and the feedback mail. "SHOWADMOB" answers "shown" (an
// interstitial was shown) unless told otherwise; "isInstalled" answers "true" for the
// packages installed on the phone, else "false". The dialogs' answers to the game are
// sent when told (SandboxAndroidBridge::answer).
//
// Trace: a toast is also `toast` {"text"}.
class SandboxMainActivityPlugin final : public SandboxPluginClass {
 public:
  static constexpr std::string_view kClassName = "com.example.passmsg.MainActivity";

  explicit SandboxMainActivityPlugin(Trace& trace, const std::vector<std::string>& installedPackages = {});

  std::string_view className() const override { return kClassName; }
  std::span<const Method> methods() const override;

  // Steering and queries.
  void setInstalled(const std::string& packageId, bool installed);
  bool installed(std::string_view packageId) const { return installed_.contains(packageId); }
  const std::vector<std::string>& toasts() const { return toasts_; }
  const std::string& adId() const { return adId_; }
  const std::string& gameName() const { return gameName_; }
  int interstitialLoads() const { return loads_; }
  int interstitialsShown() const { return shown_; }

 protected:
  std::optional<std::string> handle(std::string_view method, const std::vector<std::string>& args) override;

 private:
  Trace& trace_;
  std::set<std::string, std::less<>> installed_;
  std::vector<std::string> toasts_;
  std::string adId_;
  std::string gameName_;
  int loads_ = 0;
  int shown_ = 0;
};

}  // namespace velmora
