/*
 * Feeds script text to ScenarioScript::parse and holds the resulting commands, or the error text,
 * to exact expectations. One test reads a script with many kinds of command and checks where each
 * kind puts its values. A table then gives lines that must be refused, and a further test accepts
 * values at or near the limits that the table's entries overstep. The last test goes through load
 * instead, with a path that cannot be read. Nothing is played here: a result is either a list of
 * commands or a message that starts with the script's name.
 */
#include "app/ScenarioScript.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

using K = ScriptCommand::Kind;

// The parser keeps the lines as written; ScriptTimeline decides the order they run in.
TEST(ScenarioScript, ParsesEveryCommandAsWritten) {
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
at 8.5 push front {"coins": 5}
at 8.5 push again
at 8.5 social login in
at 9 quit
)";
  std::string error;
  auto s = ScenarioScript::parse(text, "ride.txt", &error);
  // The checks below index into the commands, so a failed parse or a wrong count has to end the
  // test here.
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 21u);
  EXPECT_EQ(s->commands[0].kind, K::Tap);
  EXPECT_FLOAT_EQ(s->commands[0].y, 540);
  EXPECT_EQ(s->commands[1].kind, K::Swipe);
  EXPECT_EQ(s->commands[2].kind, K::Tilt);
  EXPECT_FLOAT_EQ(s->commands[2].x, -0.3f);
  EXPECT_EQ(s->commands[14].kind, K::Pref);
  // The declared type decides where the value goes: an int is read from number, while the float
  // pref in the timing test is read from x.
  EXPECT_EQ(s->commands[14].prefType, ScriptCommand::PrefType::Int);
  EXPECT_EQ(s->commands[14].number, 10000);
  const auto& ads = s->commands[6];
  EXPECT_EQ(ads.kind, K::AdsReward);
  // For ads reward, skip is stored as on being false.
  EXPECT_FALSE(ads.on);
  // A quoted empty string stays an argument of its own, so the positions of the arguments after
  // the command word do not shift.
  EXPECT_EQ(s->commands[8].args[1], "");
  EXPECT_EQ(s->commands[12].kind, K::PushOpen);
  // The JSON arrives as one argument with its inner quotes and spaces untouched, unlike the quoted
  // words of the answer command below, which lose their quotes.
  EXPECT_EQ(s->commands[12].args[1], R"({"coins": "500", "note": "a b"})");
  EXPECT_EQ(s->commands[13].args[0], "Promo Object");
  EXPECT_EQ(s->commands[13].args[2], "CODE 1");
  EXPECT_EQ(s->commands[13].line, 16);
  EXPECT_FALSE(s->commands[12].on) << "opened from outside the game";
  const auto& front = s->commands[17];
  EXPECT_EQ(front.kind, K::PushOpen);
  EXPECT_TRUE(front.on) << "arrives while the game is in front";
  EXPECT_EQ(front.args[1], R"({"coins": 5})");
  // Comparing the whole vector also proves that no empty JSON argument is added after the word.
  EXPECT_EQ(s->commands[18].args, std::vector<std::string>{"again"});
  EXPECT_EQ(s->commands[19].kind, K::SocialLogin);
  EXPECT_TRUE(s->commands[19].on);
}

TEST(ScenarioScript, BadLinesAreNamedWithFileAndLine) {
  const struct {
    const char* text;
    // Only the start of the error is compared, so an entry may stop before the part of the wording
    // it does not care about. Line numbers count from 1 with blank lines included: two newlines
    // before the bad line give s.txt:3.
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
      {"at 1 push open", "s.txt:1: expected push open|front JSON, or push again"},
      {"at 1 push shove {}", "s.txt:1: expected push open|front JSON, or push again"},
      {"at 1 push again {}", "s.txt:1: push again takes nothing more"},
      {"at 1 social login maybe", "s.txt:1: expected social login in|out"},
      {"at 1 social logout", "s.txt:1: usage: social login in|out"},
      // Values out of their type's range stop the script before the play, not during it.
      {"at 1 pref volume float 1e39", "s.txt:1: not a number within the float range: 1e39"},
      {"at 1 pref volume float nan", "s.txt:1: not a number within the float range"},
      {"at 1 pref totalcoins int 2147483648", "s.txt:1: not a 32-bit integer: 2147483648"},
      {"at 1 pref \"\" int 1", "s.txt:1: the key is empty"},
      {"at 1 pref \"a\tb\" int 1", "s.txt:1: the key 'a\\tb' holds a control character"},
      {"at 1 tap 1e39 2", "s.txt:1: X and Y must be numbers"},
      {"at 1 tilt inf", "s.txt:1: the tilt must be a number"},
      {"at inf quit", "s.txt:1: the time must be a number of seconds, from 0 to 1000000"},
      {"at 1000000.5 quit", "s.txt:1: the time must be"},
      {"+ quit", "s.txt:1: expected: at SECONDS"},
      {"+x quit", "s.txt:1: the time must be"},
      {"+1", "s.txt:1: expected: at SECONDS"},
      {"wait lobby Game", "s.txt:1: expected wait scene NAME or wait board NAME"},
      {"wait scene", "s.txt:1: usage: wait scene|board NAME [TIMEOUT]"},
      {"wait scene Game 0", "s.txt:1: the timeout must be seconds, more than 0"},
      {"wait board saveMe 1000001", "s.txt:1: the timeout must be seconds"},
  };
  for (const auto& c : cases) {
    // A new string for each case keeps the message of one case from satisfying the next.
    std::string error;
    EXPECT_FALSE(ScenarioScript::parse(c.text, "s.txt", &error)) << c.text;
    // With a start position of 0, rfind can match at index 0 and nowhere else, which makes this a
    // starts-with test. An error left empty gives npos and fails.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << "for '" << c.text << "' got: " << error;
  }
}

// Accepted neighbours of the refused values above: a time of 1000000 passes where 1000000.5 does
// not, and a float of 3.4e38 passes where 1e39, beyond the largest float of about 3.4028e38, does
// not.
TEST(ScenarioScript, TimingFormsAndTheirLimits) {
  const char* text = R"(at 1000000 quit
at 0 pref volume float 3.4e38
+2.5 tap-gui Menuplay
wait scene Game
wait board saveMe 0.5
at 3 wait scene Game 1000000
)";
  std::string error;
  auto s = ScenarioScript::parse(text, "s.txt", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->commands.size(), 6u);
  EXPECT_DOUBLE_EQ(s->commands[0].at, 1e6);
  EXPECT_FLOAT_EQ(s->commands[1].x, 3.4e38f);
  EXPECT_TRUE(s->commands[2].relative);
  // For a relative line, at holds the seconds after the plus sign, not a time on the clock, so it
  // has no meaning without the relative flag.
  EXPECT_DOUBLE_EQ(s->commands[2].at, 2.5);
  EXPECT_EQ(s->commands[3].kind, K::WaitScene);
  // A wait written without a time counts as relative, while the same wait behind "at 3" is
  // absolute, as the last two checks show.
  EXPECT_TRUE(s->commands[3].relative);
  EXPECT_DOUBLE_EQ(s->commands[3].timeout, ScriptCommand::kDefaultWaitTimeout);
  EXPECT_EQ(s->commands[4].kind, K::WaitBoard);
  EXPECT_EQ(s->commands[4].args[1], "saveMe");
  EXPECT_DOUBLE_EQ(s->commands[4].timeout, 0.5);
  EXPECT_FALSE(s->commands[5].relative);
  EXPECT_DOUBLE_EQ(s->commands[5].at, 3);
}

TEST(ScenarioScript, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(ScenarioScript::load("/nonexistent/script.txt", &error));
  // No line was read, so the message carries the path alone, without a line number.
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
}

}  // namespace
}  // namespace velmora::cli
