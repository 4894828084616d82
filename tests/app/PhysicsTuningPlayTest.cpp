// The physics world's tunings change how Bullet keeps its books, never what the game does:
// the autoplay bot plays the same stretch of the game (one seed) with each tuning off, and
// the trace of that play, every coin, hazard, board, sound and log line of it, must be the
// trace of the play with every tuning on.
#include "app/AutoplayBot.h"
#include "content/GameContent.h"
#include "core/GameEnums.h"
#include "core/RunEvents.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

// Long enough for coins, hazards, falls and save-mes; in a normal build also for the first
// segment placed ahead, with a theme switched.
constexpr double kPlaySeconds = VELMORA_TUNING_PLAY_SECONDS;

std::vector<std::string> playTrace(const PhysicsSettings& physics) {
  AppConfig config;
  config.physics = physics;
  App app(config);
  app.engine().trace().keepInMemory(true);
  registerGameContent(app);
  app.prefs().setString(GameEnums::IsAppStart, "false");
  RunEvents events{app.engine()};
  AutoplayBot bot{app, events};
  app.engine().input().setSource(&bot);
  app.engine().scenes().loadScene("Game");
  app.engine().runFor(kPlaySeconds);
  std::vector<std::string> lines;
  for (const Json& e : app.engine().trace().events()) lines.push_back(e.dump());
  return lines;
}

const std::vector<std::string>& tunedTrace() {
  static const std::vector<std::string> trace = playTrace(PhysicsSettings{});
  return trace;
}

bool mentions(const std::vector<std::string>& trace, const std::string& text) {
  return std::any_of(trace.begin(), trace.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

struct Untuning {
  const char* name;
  std::function<void(PhysicsSettings&)> off;
};

void PrintTo(const Untuning& u, std::ostream* os) { *os << u.name; }

class WithoutATuning : public ::testing::TestWithParam<Untuning> {};

TEST_P(WithoutATuning, TheGamePlaysTheSame) {
  const auto& tuned = tunedTrace();
  // The stretch played holds what the tunings could change: coins taken and put back and,
  // in the longer play of a normal build, a hazard that ended a run.
  ASSERT_TRUE(mentions(tuned, "coin taken by the runner"));
  if (kPlaySeconds >= 60) {
    ASSERT_TRUE(mentions(tuned, "level fail"));
  }
  PhysicsSettings physics;
  GetParam().off(physics);
  const auto plain = playTrace(physics);
  ASSERT_EQ(plain.size(), tuned.size());
  for (size_t i = 0; i < tuned.size(); ++i) ASSERT_EQ(plain[i], tuned[i]) << "first difference at line " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Tunings, WithoutATuning,
    ::testing::Values(Untuning{"DeferredPairing", [](PhysicsSettings& s) { s.deferredBroadphase = true; }},
                      Untuning{"TightLeaves", [](PhysicsSettings& s) { s.broadphasePrediction = 0; }},
                      Untuning{"BoundsEveryStep", [](PhysicsSettings& s) { s.boundsOnce = false; }},
                      Untuning{"KinematicBodiesInBullet", [](PhysicsSettings& s) { s.bodilessTriggers = false; }},
                      Untuning{"LeaversTakenOut", [](PhysicsSettings& s) { s.parkLeavers = false; }},
                      Untuning{"IslandsOfEverything", [](PhysicsSettings& s) { s.islandsOfBodies = false; }},
                      Untuning{"KinematicsAwake", [](PhysicsSettings& s) { s.kinematicsSleep = false; }},
                      Untuning{"GeneralSphereBoxTest", [](PhysicsSettings& s) { s.exactTriggerSpheres = false; }},
                      Untuning{"StandingTreeKeptTight", [](PhysicsSettings& s) { s.standingTreeUpkeep = 1; }},
                      Untuning{"BulletsRayTest", [](PhysicsSettings& s) { s.ownRayWalk = false; }},
                      Untuning{"EveryMoveTold", [](PhysicsSettings& s) { s.moverReach = 0; }}),
    [](const ::testing::TestParamInfo<Untuning>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::cli
