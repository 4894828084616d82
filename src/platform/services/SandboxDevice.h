#pragma once

#include "platform/services/Device.h"

#include <string>
#include <vector>

namespace velmora {

class Engine;
struct ServiceSettings;

// The sandbox phone: opened addresses are recorded, the platform name and the network
// come from the settings and can be changed, and a quit request ends the frame loop.
// Its clock starts at the settings' start time and runs with the engine's real clock, so
// a run reads the same dates every time; tests move it on to skip hours.
class SandboxDevice final : public Device {
 public:
  SandboxDevice(Engine& engine, const ServiceSettings& settings);

  void openUrl(const std::string& address) override;
  const std::string& platformName() const override { return platform_; }
  NetworkReachability reachability() const override { return reachability_; }
  LocalDateTime localTime() const override;
  // The sandbox phone's clock is set to UTC.
  UtcDateTime utcTime() const override { return UtcDateTime{localTime().time_since_epoch()}; }
  const SystemInfo& systemInfo() const override { return info_; }
  void quit() override;

  // Steering and queries.
  void setReachability(NetworkReachability reachability) { reachability_ = reachability; }
  void setNetworkOn(bool on) {
    reachability_ = on ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
  void setPlatformName(std::string name) { platform_ = std::move(name); }
  void setSystemInfo(SystemInfo info) { info_ = std::move(info); }
  void advanceClock(std::chrono::milliseconds by) { clockOffset_ += by; }
  const std::vector<std::string>& openedUrls() const { return opened_; }
  bool quitRequested() const { return quitRequested_; }

 private:
  Engine& engine_;
  std::string platform_;
  SystemInfo info_;
  NetworkReachability reachability_;
  LocalDateTime startTime_;
  std::chrono::milliseconds clockOffset_{0};
  std::vector<std::string> opened_;
  bool quitRequested_ = false;
};

}  // namespace velmora
