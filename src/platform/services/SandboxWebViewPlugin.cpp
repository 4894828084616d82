/*
 * Declares the web-view plug-in's callable methods and remembers the last page asked for; nothing
 * is opened or shared, and no call gives an answer.
 */
#include "platform/services/SandboxWebViewPlugin.h"

#include <array>

namespace velmora {

namespace {
constexpr std::array<SandboxPluginClass::Method, 5> kWebViewMethods{{
    {"showWebView", 2, 2},  // address, package id
    {"hideWebView", 0, 0},
    {"WhatsAppShare", 1, 1},
    {"shareTwitter", 1, 1},
    {"shareFBMessenger", 1, 1},
}};
}  // namespace

std::span<const SandboxPluginClass::Method> SandboxWebViewPlugin::methods() const { return kWebViewMethods; }

std::optional<std::string> SandboxWebViewPlugin::handle(std::string_view method, const std::vector<std::string>& args) {
  // The shares match neither branch, so they leave the state as it was.
  if (method == "showWebView") {
    shown_ = true;
    address_ = args[0];
    packageId_ = args[1];
  } else if (method == "hideWebView") {
    shown_ = false;
  }
  return std::nullopt;
}

}  // namespace velmora
