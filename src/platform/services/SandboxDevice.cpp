/*
 * Stands in for the phone: it gives the game a clock, platform details and network state, and
 * notes the addresses it opens and its request to quit. The clock is worked out on each reading
 * from a start time, the engine's real time since startup and an offset that only steering
 * changes. The start time is parsed once, at construction, and a text that does not parse leaves
 * the built-in start in place.
 */
#include "platform/services/SandboxDevice.h"

#include "platform/engine/Engine.h"
#include "platform/services/ServiceSettings.h"

#include <cstdio>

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
  // Reached only by a value outside the named ones.
  return "unknown";
}

namespace {

// Any fixed day will do; it only has to be the same in every run.
constexpr std::chrono::local_days kDefaultStartDay{std::chrono::year{2024} / std::chrono::January / 1};

// "YYYY-MM-DDTHH:MM:SS" (a space in place of the "T" is taken too).
bool parseLocalTime(const std::string& text, LocalDateTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  int used = 0;
  // %n stores how many characters were read and does not count among the 7 fields. Comparing it
  // with the length refuses trailing text: "2024-01-01T09:00:00Z" reads 19 of 20.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &used) != 7 ||
      static_cast<size_t>(used) != text.size() || (sep != 'T' && sep != ' '))
    return false;
  const std::chrono::year_month_day day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  // ok() knows the calendar, so 2023-02-29 is refused although each number is in range.
  if (!day.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  // Written only on success; the constructor relies on this to keep its default start time.
  out = std::chrono::local_days{day} + std::chrono::hours{h} + std::chrono::minutes{mi} + std::chrono::seconds{s};
  return true;
}

}  // namespace

SandboxDevice::SandboxDevice(Engine& engine, const ServiceSettings& settings)
    : engine_(engine),
      platform_(settings.platformName),
      info_(settings.systemInfo),
      reachability_(settings.reachability),
      startTime_(kDefaultStartDay + std::chrono::hours{9}) {
  if (!settings.localStartTime.empty() && !parseLocalTime(settings.localStartTime, startTime_))
    engine_.log().error(
        "device: start time '{}' is not of the form YYYY-MM-DDTHH:MM:SS; the clock starts at "
        "2024-01-01T09:00:00",
        settings.localStartTime);
}

LocalDateTime SandboxDevice::localTime() const {
  // Cut to whole milliseconds: 1.2345 s becomes 1234 ms. Starting at 09:00:00, after 2.5 s and an
  // advance of one hour, the clock reads 10:00:02.500.
  const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double>(engine_.time().realtimeSinceStartup()));
  return startTime_ + real + clockOffset_;
}

void SandboxDevice::openUrl(const std::string& address) {
  // An empty address only draws a warning; it is still traced and recorded like the others.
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
