#pragma once

#include "platform/services/SandboxPluginClass.h"

#include <string>

namespace velmora {

// The maker's web-view plug-in class "com.quessa.moregames.webViewClass" on the sandbox
// phone: a web page shown over the game, and shares to messaging apps.
class SandboxWebViewPlugin final : public SandboxPluginClass {
 public:
  static constexpr std::string_view kClassName = "com.quessa.moregames.webViewClass";

  std::string_view className() const override { return kClassName; }
  std::span<const Method> methods() const override;

  bool webViewShown() const { return shown_; }
  const std::string& address() const { return address_; }
  const std::string& packageId() const { return packageId_; }

 protected:
  std::optional<std::string> handle(std::string_view method, const std::vector<std::string>& args) override;

 private:
  bool shown_ = false;
  std::string address_;
  std::string packageId_;
};

}  // namespace velmora
