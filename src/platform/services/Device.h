#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velmora {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// "notReachable", "carrierData", "localAreaNetwork".
std::string_view reachabilityName(NetworkReachability reachability);

// A date and time on the phone's clock, in its own time zone, as the owner set it.
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

// The phone the game runs on: its browser and store, its platform, its network and its
// clock.
//
// Trace: `url` {"address"} for every address opened; `device` {"call": "quit", "detail"}
// for a quit request. Reading the platform, the reachability or the clock is
// not traced.
class Device {
 public:
  virtual ~Device() = default;
  // Hands the address to the system: web pages to the browser, "market://" links to the
  // store, "fb://" links to the social app.
  virtual void openUrl(const std::string& address) = 0;
  virtual const std::string& platformName() const = 0;
  virtual NetworkReachability reachability() const = 0;
  virtual LocalDateTime localTime() const = 0;
  virtual void quit() = 0;
};

}  // namespace velmora
