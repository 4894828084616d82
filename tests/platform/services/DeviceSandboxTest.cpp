/*
 * Tests the simulated device: reachability, platform name, opened addresses, quitting and the
 * local clock. Calls go in through the service interface or the sandbox's own switches, and
 * results are read back from the service, the sandbox or the trace. Tests that need other settings
 * build a second engine with its own sandboxes, because settings are handed over at construction.
 */
#include "ServiceFixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using DeviceSandboxTest = ServiceFixture;

TEST_F(DeviceSandboxTest, ReachabilityIsLocalNetworkUntilSwitched) {
  EXPECT_EQ(services.device.reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  const NetworkReachability cases[] = {NetworkReachability::NotReachable,
                                       NetworkReachability::ReachableViaCarrierDataNetwork,
                                       NetworkReachability::ReachableViaLocalAreaNetwork};
  for (NetworkReachability r : cases) {
    sandboxes.device().setReachability(r);
    EXPECT_EQ(services.device.reachability(), r) << reachabilityName(r);
  }
  sandboxes.device().setNetworkOn(false);
  EXPECT_EQ(services.device.reachability(), NetworkReachability::NotReachable);
  sandboxes.device().setNetworkOn(true);
  // Checks only that some network is back, not which kind.
  EXPECT_NE(services.device.reachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceSandboxTest, PlatformNameComesFromTheSettings) {
  EXPECT_EQ(services.device.platformName(), "Android");
  ServiceSettings settings;
  settings.platformName = "Editor";
  settings.reachability = NetworkReachability::NotReachable;
  Engine other;
  ServiceSandboxes sb(other, settings);
  EXPECT_EQ(sb.services().device.platformName(), "Editor");
  EXPECT_EQ(sb.services().device.reachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceSandboxTest, OpenedAddressesAreRecorded) {
  services.device.openUrl("market://details?id=com.example.game");
  services.device.openUrl("fb://page/123");
  EXPECT_EQ(sandboxes.device().openedUrls(),
            (std::vector<std::string>{"market://details?id=com.example.game", "fb://page/123"}));
  EXPECT_EQ(traced("url", "address"), sandboxes.device().openedUrls());
}

TEST_F(DeviceSandboxTest, QuitEndsTheFrameLoop) {
  engine.runFor(0.1);
  const auto before = engine.time().frameCount();
  services.device.quit();
  // Ten seconds would take many frames, but the quit request is seen in the first one, so the
  // frame count grows by exactly one.
  engine.runFor(10.0);
  EXPECT_EQ(engine.time().frameCount(), before + 1) << "runFor stops after the frame that saw the request";
  EXPECT_TRUE(sandboxes.device().quitRequested());
  EXPECT_EQ(traced("device", "call"), std::vector<std::string>{"quit"});
}

TEST_F(DeviceSandboxTest, TheClockStartsAtTheSettingAndRunsWithTheRealClock) {
  using namespace std::chrono;
  const LocalDateTime fixedStart = local_days{year{2024} / January / 1} + hours{9};
  EXPECT_EQ(services.device.localTime(), fixedStart);
  // With the game clock frozen, the extra second measured below can only come from real time.
  engine.time().setTimeScale(0);
  engine.runForReal(1.0);
  sandboxes.device().advanceClock(hours{4});
  // Four hours set by hand plus one real second make 14401 seconds, within 0.02.
  EXPECT_NEAR(duration<double>(services.device.localTime() - fixedStart).count(), 4 * 3600 + 1.0, 0.02);

  struct Case {
    const char* setting;
    LocalDateTime start;
  };
  // The second text has the right form but names a day that does not exist, and the third is no
  // date at all. Both fall back to the fixture's start, 1 January 2024 at 09:00, and log one
  // message; the valid one logs none.
  const Case cases[] = {
      {"2031-07-15T23:59:30", local_days{year{2031} / July / 15} + hours{23} + minutes{59} + seconds{30}},
      {"2031-02-30T10:00:00", fixedStart},
      {"tomorrow", fixedStart}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ServiceSettings settings;
    settings.localStartTime = c.setting;
    Engine other;
    // Switched on before the sandboxes are built, so that a message logged during their
    // construction is counted too.
    other.trace().keepInMemory(true);
    ServiceSandboxes sb(other, settings);
    EXPECT_EQ(sb.services().device.localTime(), c.start);
    EXPECT_EQ(other.trace().count("log"), c.start == fixedStart ? 1u : 0u) << "a bad start time says so";
  }
}

}  // namespace
}  // namespace velmora::test
