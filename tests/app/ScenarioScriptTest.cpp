#include "app/ScenarioScript.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

using K = ScriptCommand::Kind;

TEST(ScenarioScript, ParsesEveryCommandInTimeOrder) {
  const char* text = R"(# a ride
at 2 tap 960 540
at 1 swipe left

at 1.5 tilt -0.3
at 3 key space down
at 3 back
at 4 ads fill off
at 4 ads reward skip
at 5 billing next fail
at 5 plugin SHOWADMOB ""
at 5 installed com.example.game
at 6 network off
at 6 serve http://config.invalid/a.xml error
at 7 push open {"coins": "500", "note": "a b"}
at 7 answer "Promo Object" onPromoCode "CODE 1"
at 8 pref totalcoins int 10000
at 8 tap-gui Selectionplay
at 8 tap-object PlayButton
at 9 quit
)";
  std::string error;
  auto s = ScenarioScript::parse(text, "ride.txt", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 18u);
  EXPECT_EQ(s->commands[0].kind, K::Swipe);
  EXPECT_EQ(s->commands[1].kind, K::Tilt);
  EXPECT_FLOAT_EQ(s->commands[1].x, -0.3f);
  EXPECT_EQ(s->commands[2].kind, K::Tap);
  EXPECT_FLOAT_EQ(s->commands[2].y, 540);
  const auto& ads = s->commands[6];
  EXPECT_EQ(ads.kind, K::AdsReward);
  EXPECT_FALSE(ads.on);
  EXPECT_EQ(s->commands[8].args[1], "");
  EXPECT_EQ(s->commands[12].kind, K::PushOpen);
  EXPECT_EQ(s->commands[12].args[1], R"({"coins": "500", "note": "a b"})");
  EXPECT_EQ(s->commands[13].args[0], "Promo Object");
  EXPECT_EQ(s->commands[13].args[2], "CODE 1");
  EXPECT_EQ(s->commands[13].line, 16);
}

TEST(ScenarioScript, BadLinesAreNamedWithFileAndLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"at 1 fly away", "s.txt:1: unknown command 'fly'"},
      {"\n\nat x tap 1 2", "s.txt:3: the time must be a number"},
      {"at -1 quit", "s.txt:1: the time must be a number"},
      {"tap 1 2", "s.txt:1: expected: at SECONDS"},
      {"at 1 tap 1", "s.txt:1: usage: tap X Y"},
      {"at 1 tap one 2", "s.txt:1: X and Y must be numbers"},
      {"at 1 swipe sideways", "s.txt:1: the direction must be"},
      {"at 1 key hyper down", "s.txt:1: unknown key 'hyper'"},
      {"at 1 ads fill maybe", "s.txt:1: expected ads fill on|off"},
      {"at 1 pref totalcoins int lots", "s.txt:1: not a 32-bit integer: lots"},
      {"at 1 pref totalcoins blob 1", "s.txt:1: the type must be int, float or text"},
      {"at 1 answer obj \"method", "s.txt:1: a quote is not closed"},
      {"at 1 push open", "s.txt:1: usage: push open JSON"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ScenarioScript::parse(c.text, "s.txt", &error)) << c.text;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "for '" << c.text << "' got: " << error;
  }
}

TEST(ScenarioScript, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(ScenarioScript::load("/nonexistent/script.txt", &error));
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
}

}  // namespace
}  // namespace velmora::cli
