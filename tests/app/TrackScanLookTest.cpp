// The bot's track scan looks only at the items in or near the stretch ahead, in an order
// along the track that it keeps by hearing of every move from the engine. Its answer
// must be the one a walk over every item gives, to the bit and in the same order, or the
// bot plays differently: the command's autoplay plays a stretch of several seeds with
// each look made both ways. The pilot, too, works out what its lanes meet once for all
// three and passes by samples on a wide piece of ground together: each decision of the
// same plays is also made the plain way, every item asked by every lane.
#include "app/AutoplayBot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/app/App.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

// Long enough for segments placed ahead with their themes switched (all five in a
// normal build), magnets, save-mes, leaping animals and runs begun again in a new scene.
constexpr double kPlaySeconds = VELMORA_SCAN_CHECK_SECONDS;

struct CheckedPlay {
  std::uint64_t looksChecked = 0;
  std::string firstDifference;
  std::uint64_t decisionsChecked = 0;
  std::string pilotDifference;
  std::vector<std::string> trace;
};

CheckedPlay playChecked(std::uint64_t seed) {
  const test::TempDir dir;
  Options options;
  options.seconds = kPlaySeconds;
  options.fresh = true;
  options.prefs = dir / "prefs.sqlite";
  options.seed = seed;
  Session session(options);
  std::ostringstream out, err;
  CheckedPlay played;
  if (session.prepare(err) != Session::kOk || !session.bot()) {
    played.firstDifference = "no play: " + err.str();
    return played;
  }
  session.app().engine().trace().keepInMemory(true);
  TrackScan& scan = session.bot()->trackScan();
  scan.checkEachLook(true);
  RunPilot& pilot = session.bot()->runPilot();
  pilot.checkEachDecision(true);
  // A second at a time, so a difference ends the play soon after it shows.
  for (double t = 1; scan.firstDifference().empty() && pilot.firstDifference().empty() && session.advance(t); t += 1) {
  }
  played.looksChecked = scan.looksChecked();
  played.firstDifference = scan.firstDifference();
  played.decisionsChecked = pilot.decisionsChecked();
  played.pilotDifference = pilot.firstDifference();
  for (const Json& e : session.app().engine().trace().events()) played.trace.push_back(e.dump());
  session.finish(out, err);
  return played;
}

bool mentions(const std::vector<std::string>& trace, const std::string& text) {
  return std::any_of(trace.begin(), trace.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Each seed's looks agree with the walk's, and between them the plays hold what moves
// items out of sight: coins taken and put back, magnets, segments placed ahead with every
// theme switched on in turn (the river's leaping animals among them), save-mes, runs
// begun again in a new scene.
TEST(TrackScanLook, GivesWhatAWalkOverEveryItemGives) {
  std::vector<std::string> seen;
  for (std::uint64_t seed : {1u, 7u, 42u}) {
    const CheckedPlay play = playChecked(seed);
    EXPECT_EQ(play.firstDifference, "") << "seed " << seed;
    EXPECT_GT(play.looksChecked, 1000u) << "seed " << seed;
    EXPECT_EQ(play.pilotDifference, "") << "seed " << seed;
    EXPECT_GT(play.decisionsChecked, 1000u) << "seed " << seed;
    seen.insert(seen.end(), play.trace.begin(), play.trace.end());
  }
  EXPECT_TRUE(mentions(seen, "coin taken by the runner"));
  if (kPlaySeconds >= 300) {
    for (const char* theme : {"theme 0", "theme 1", "theme 2", "theme 3", "theme 4"})
      EXPECT_TRUE(mentions(seen, theme)) << theme;
    EXPECT_TRUE(mentions(seen, "\"clip\":\"magnet\""));
    EXPECT_TRUE(mentions(seen, "save-me bought"));
    EXPECT_TRUE(mentions(seen, "scene 'Game' loaded"));
  }
}

}  // namespace
}  // namespace velmora::cli
