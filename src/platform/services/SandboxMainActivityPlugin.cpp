#include "platform/services/SandboxMainActivityPlugin.h"

#include "platform/engine/base/Trace.h"

#include <array>

namespace velmora {

namespace {
constexpr std::array<SandboxPluginClass::Method, 12> kMainActivityMethods{{
    {"SetIDsToJar", 2, 2},  // ad id, game name
    {"LOADADMOB", 0, 0},
    {"SHOWADMOB", 0, 0},    // answers whether an interstitial was shown
    {"SHOWRATING", 1, 1},   // prompt text
    {"showVexoMsg", 1, 1},  // toast text
    {"shareWhatsapp", 1, 1},
    {"shareTwitter", 1, 1},
    {"shareFBMessenger", 1, 1},
    {"showPromoCode", 2, 2},  // message, code
    {"isInstalled", 1, 1},    // package id; answers "true" or "false"
    {"SHOWPOPUP", 4, 5},      // message, yes text, cancel text, title[, id]
    {"sendGmail", 3, 3},      // subject, text, recipient
}};
}  // namespace

SandboxMainActivityPlugin::SandboxMainActivityPlugin(Trace& trace, const std::vector<std::string>& installedPackages)
    : trace_(trace), installed_(installedPackages.begin(), installedPackages.end()) {}

std::span<const SandboxPluginClass::Method> SandboxMainActivityPlugin::methods() const { return kMainActivityMethods; }

void SandboxMainActivityPlugin::setInstalled(const std::string& packageId, bool installed) {
  if (installed)
    installed_.insert(packageId);
  else
    installed_.erase(packageId);
}

std::optional<std::string> SandboxMainActivityPlugin::handle(std::string_view method,
                                                             const std::vector<std::string>& args) {
  if (method == "SetIDsToJar") {
    adId_ = args[0];
    gameName_ = args[1];
  } else if (method == "LOADADMOB") {
    ++loads_;
  } else if (method == "SHOWADMOB") {
    ++shown_;
    return "shown";
  } else if (method == "showVexoMsg") {
    toasts_.push_back(args[0]);
    if (trace_.enabled()) trace_.emit("toast", Json{{"text", args[0]}});
  } else if (method == "isInstalled") {
    return installed(args[0]) ? "true" : "false";
  }
  // The dialogs, shares and the mail only show something on the phone; their calls are
  // on record at the bridge.
  return std::nullopt;
}

}  // namespace velmora
