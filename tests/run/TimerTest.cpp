#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "platform/engine/present/GuiText.h"
#include "run/Timer.h"

#include <string>
#include <vector>

namespace gametest {
namespace {

class Countdown : public GameScene {
 protected:
  velmora::GuiText& shown() { return *app.engine().findIncludingInactive("MyTime")->getComponent<velmora::GuiText>(); }
  // The values the countdown shows over `seconds`, each with the frames it stayed.
  struct Shown {
    std::string text;
    int frames;
  };
  std::vector<Shown> watch(double seconds) {
    std::vector<Shown> seen;
    const double end = app.engine().time().time() + seconds;
    while (app.engine().time().time() < end) {
      app.engine().step();
      const std::string& t = shown().text();
      if (t.empty()) continue;
      if (seen.empty() || seen.back().text != t) seen.push_back({t, 0});
      ++seen.back().frames;
    }
    return seen;
  }
};

// It follows real time, shows two digits, and past zero counts up again without its sign;
// nothing happens at zero.
TEST_F(Countdown, ShowsThreeTwoOneZeroAndThenCountsUpWhileTheBoardWaits) {
  app.prefs().setInt(GameEnums::keysNumber, 1);
  load(20);
  die();
  const std::vector<Shown> seen = watch(5.5);
  std::vector<std::string> texts;
  for (const Shown& s : seen) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"03", "02", "01", "00", "01", "02"}));
  for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_NEAR(seen[i].frames, 60, 1) << seen[i].text;
  EXPECT_EQ(shown().fontSize, 1920 / 35);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
  EXPECT_TRUE(runner().StopRun);
  EXPECT_EQ(Timer::roundedRestSeconds, -2);
}

struct AgainCase {
  const char* name;
  int keys;
  const char* firstShown;
};

class CountdownAgain : public Countdown, public ::testing::WithParamInterface<AgainCase> {};

// A board with a key restarts the countdown; one without goes on from where the last
// board left it.
TEST_P(CountdownAgain, OnTheNextBoardOfTheRun) {
  app.prefs().setInt(GameEnums::keysNumber, GetParam().keys);
  load(20);
  die();
  watch(1.5);
  loop().SaveMeRewarded(runner().deaths());
  app.engine().runFor(1);
  die();
  app.engine().step();
  EXPECT_EQ(shown().text(), GetParam().firstShown);
}

INSTANTIATE_TEST_SUITE_P(Keys, CountdownAgain,
                         ::testing::Values(AgainCase{"Keys", 2, "03"}, AgainCase{"NoKey", 0, "02"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Countdown, ADeclineRestartsIt) {
  load(20);
  die();
  watch(2);
  press(*loop().saveclose);
  EXPECT_FLOAT_EQ(Timer::countDownSeconds, 3);
  EXPECT_FLOAT_EQ(Timer::guiTime, 0);
  EXPECT_FLOAT_EQ(Timer::restSeconds, 0);
}

}  // namespace
}  // namespace gametest
