/*
 * Tests the simulated Firebase service: its dependency check, which answers through a callback a
 * frame later, and its analytics events, which are recorded at once.
 */
#include "ServiceFixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using FirebaseSandboxTest = ServiceFixture;

TEST_F(FirebaseSandboxTest, DependencyCheckCompletesAtTheNextFrameWithTheToldStatus) {
  std::vector<FirebaseDependencyStatus> results;
  services.firebase.checkAndFixDependencies([&](FirebaseDependencyStatus s) { results.push_back(s); });
  // Changed after the first request but before either answer is delivered. The first still reports
  // Available, so the status is fixed when the check is requested, not when its callback runs.
  sandboxes.firebase().setDependencyStatus(FirebaseDependencyStatus::UnavailableUpdateRequired);
  services.firebase.checkAndFixDependencies([&](FirebaseDependencyStatus s) { results.push_back(s); });
  EXPECT_TRUE(results.empty());
  engine.step();
  EXPECT_EQ(results, (std::vector<FirebaseDependencyStatus>{FirebaseDependencyStatus::Available,
                                                            FirebaseDependencyStatus::UnavailableUpdateRequired}));
  EXPECT_EQ(traced("firebase", "detail").back(), "unavailableUpdateRequired");
}

TEST_F(FirebaseSandboxTest, EventsAreRecordedWithTheCollectionStateAndParameters) {
  services.firebase.setAnalyticsCollectionEnabled(false);
  services.firebase.logEvent("App_First_Install");
  services.firebase.setAnalyticsCollectionEnabled(true);
  services.firebase.logEvent("level_end", {{"level", std::int64_t{3}}, {"result", std::string("fail")}});
  const auto& events = sandboxes.firebase().loggedEvents();
  ASSERT_EQ(events.size(), 2u);
  // Switching collection off does not drop an event: it is still recorded, marked as not
  // collected, so tests can see what was logged in either state.
  EXPECT_FALSE(events[0].collected);
  EXPECT_TRUE(events[1].collected);
  EXPECT_EQ(sandboxes.firebase().countLogged("App_First_Install"), 1u);
  const Json last = trace("firebase").back();
  EXPECT_EQ(last["call"], "logEvent");
  EXPECT_EQ(last["name"], "level_end");
  // Parameter types survive into the trace: the 64-bit integer is a JSON number and the string
  // stays text.
  EXPECT_EQ(last["params"], (Json{{"level", 3}, {"result", "fail"}}));
}

}  // namespace
}  // namespace velmora::test
