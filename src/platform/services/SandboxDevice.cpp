#include "platform/services/SandboxDevice.h"

#include "platform/engine/Engine.h"
#include "platform/services/ServiceSettings.h"

namespace velmora {

std::string_view reachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "notReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "carrierData";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "localAreaNetwork";
  }
  return "unknown";
}

SandboxDevice::SandboxDevice(Engine& engine, const ServiceSettings& settings)
    : engine_(engine), platform_(settings.platformName), reachability_(settings.reachability) {}

void SandboxDevice::openUrl(const std::string& address) {
  if (address.empty()) engine_.log().warn("device: an empty address was opened");
  if (engine_.trace().enabled()) engine_.trace().emit("url", Json{{"address", address}});
  opened_.push_back(address);
}

void SandboxDevice::quit() {
  if (engine_.trace().enabled()) engine_.trace().emit("device", Json{{"call", "quit"}, {"detail", ""}});
  quitRequested_ = true;
  engine_.quit();
}

}  // namespace velmora
