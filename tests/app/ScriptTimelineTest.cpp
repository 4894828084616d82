#include "app/ScriptTimeline.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmora::cli {
namespace {

// Plays a script's timeline over frames of a fixed step and tells which line ran when;
// `there` says from when on a wait finds what it waits for (by the wait's line).
struct Played {
  int line;
  double at;
  bool timedOut;
};

std::vector<Played> play(const char* text, double until, double step, std::map<int, double> there = {}) {
  std::string error;
  auto script = ScenarioScript::parse(text, "s.txt", &error);
  EXPECT_TRUE(script) << error;
  if (!script) return {};
  ScriptTimeline timeline(script->commands);
  std::vector<Played> out;
  double now = 0;
  const auto holds = [&](const ScriptCommand& c) {
    auto it = there.find(c.line);
    return it != there.end() && now + 1e-9 >= it->second;
  };
  for (int frame = 0; now <= until + 1e-9; ++frame, now = frame * step)
    while (auto s = timeline.next(now, holds)) out.push_back({script->commands[s->index].line, now, s->timedOut});
  EXPECT_TRUE(timeline.finished()) << "lines left at " << until << " s";
  return out;
}

std::string describe(const std::vector<Played>& played) {
  std::string s;
  for (const Played& p : played)
    s += std::to_string(p.line) + "@" + std::to_string(p.at).substr(0, 5) + (p.timedOut ? "(timeout) " : " ");
  return s;
}

TEST(ScriptTimeline, AtLinesRunInTimeOrderAndTheSameTimeInTheOrderWritten) {
  const auto played = play("at 2 quit\nat 1 back\nat 1 tilt 0\nat 0 back\n", 3, 0.25);
  ASSERT_EQ(played.size(), 4u) << describe(played);
  EXPECT_EQ(played[0].line, 4);
  EXPECT_EQ(played[1].line, 2);
  EXPECT_EQ(played[2].line, 3);
  EXPECT_DOUBLE_EQ(played[2].at, 1);
  EXPECT_EQ(played[3].line, 1);
  EXPECT_DOUBLE_EQ(played[3].at, 2);
}

// Each side of a line's time: the frame just before it does not run it.
TEST(ScriptTimeline, ALineRunsAtTheFirstFrameThatReachedItsTime) {
  const auto played = play("at 0.3 back\n+0.2 back\n", 1, 0.1);
  ASSERT_EQ(played.size(), 2u) << describe(played);
  EXPECT_NEAR(played[0].at, 0.3, 1e-9);
  EXPECT_NEAR(played[1].at, 0.5, 1e-9);
  const auto coarse = play("at 0.3 back\n+0.2 back\n", 1, 0.4);
  ASSERT_EQ(coarse.size(), 2u) << describe(coarse);
  EXPECT_NEAR(coarse[0].at, 0.4, 1e-9);
  EXPECT_NEAR(coarse[1].at, 0.8, 1e-9);  // from when the line before ran, not from 0.3
}

// A wait holds back every line after it, `at` lines with times already past included,
// and `+` lines count from its end.
TEST(ScriptTimeline, AWaitHoldsBackTheLinesAfterIt) {
  const char* text = "at 1 back\nwait scene Game\nat 2 back\n+1 back\nat 9 back\n";
  const auto played = play(text, 12, 0.5, {{2, 5}});
  ASSERT_EQ(played.size(), 5u) << describe(played);
  EXPECT_DOUBLE_EQ(played[0].at, 1);
  EXPECT_EQ(played[1].line, 2);
  EXPECT_DOUBLE_EQ(played[1].at, 5);
  EXPECT_FALSE(played[1].timedOut);
  EXPECT_EQ(played[2].line, 3);
  EXPECT_DOUBLE_EQ(played[2].at, 5);
  EXPECT_EQ(played[3].line, 4);
  EXPECT_DOUBLE_EQ(played[3].at, 6);
  EXPECT_EQ(played[4].line, 5);
  EXPECT_DOUBLE_EQ(played[4].at, 9);
}

// A wait starts once the lines before it have run and gives up after its timeout: not a
// frame before, and the script goes on.
TEST(ScriptTimeline, AWaitThatNeverHoldsEndsAtItsTimeout) {
  const auto played = play("at 1 back\nwait board saveMe 2\n+0 back\n", 4, 0.25);
  ASSERT_EQ(played.size(), 3u) << describe(played);
  EXPECT_EQ(played[1].line, 2);
  EXPECT_TRUE(played[1].timedOut);
  EXPECT_DOUBLE_EQ(played[1].at, 3);
  EXPECT_DOUBLE_EQ(played[2].at, 3);
  // What it waits for arriving on the last frame before the timeout ends it there.
  const auto justInTime = play("at 1 back\nwait board saveMe 2\n", 4, 0.25, {{2, 2.75}});
  ASSERT_EQ(justInTime.size(), 2u) << describe(justInTime);
  EXPECT_FALSE(justInTime[1].timedOut);
  EXPECT_DOUBLE_EQ(justInTime[1].at, 2.75);
}

TEST(ScriptTimeline, AScriptThatStartsWithAWaitOrEndsWithOneFinishes) {
  const auto played = play("wait scene Launch\nwait scene Game 1\n", 2, 0.5, {{1, 0}});
  ASSERT_EQ(played.size(), 2u) << describe(played);
  EXPECT_DOUBLE_EQ(played[0].at, 0);
  EXPECT_TRUE(played[1].timedOut);
  EXPECT_DOUBLE_EQ(played[1].at, 1);
}

}  // namespace
}  // namespace velmora::cli
