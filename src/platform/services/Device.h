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
// The same clock as a point in UTC.
using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// What the phone tells about itself: its system, processor, memory, graphics and model,
// and the language the owner chose (its English name, "English").
struct SystemInfo {
  std::string operatingSystem;
  std::string processorType;
  int processorCount = 0;
  int systemMemorySize = 0;    // MB
  int graphicsMemorySize = 0;  // MB
  std::string graphicsDeviceName;
  std::string graphicsDeviceVendor;
  int graphicsDeviceID = 0;
  int graphicsDeviceVendorID = 0;
  std::string graphicsDeviceVersion;
  std::string deviceModel;
  std::string systemLanguage;
};

// The phone the game runs on: its browser and store, its platform, its network, its
// clock and what it tells about itself.
//
// Trace: `url` {"address"} for every address opened; `device` {"call": "quit", "detail"}
// for a quit request. Reading the platform, the reachability, the clock or the system
// information is not traced.
class Device {
 public:
  virtual ~Device() = default;
  // Hands the address to the system: web pages to the browser, "market://" links to the
  // store, "fb://" links to the social app.
  virtual void openUrl(const std::string& address) = 0;
  virtual const std::string& platformName() const = 0;
  virtual NetworkReachability reachability() const = 0;
  virtual LocalDateTime localTime() const = 0;
  virtual UtcDateTime utcTime() const = 0;
  virtual const SystemInfo& systemInfo() const = 0;
  virtual void quit() = 0;
};

}  // namespace velmora
