#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "platform/engine/present/GuiText.h"
#include "run/forsaveMe.h"

namespace gametest {
namespace {

class SaveMeCount : public GameScene {
 protected:
  velmora::GuiText& shown() {
    return *app.engine().findIncludingInactive("decrease")->getComponent<velmora::GuiText>();
  }
};

TEST_F(SaveMeCount, DropsOnTheTenthFrameAndThenEverySecondFrameDownToZero) {
  load(20);
  die();  // the board came up in this frame; the count has its first frame in the next
  app.engine().runFrames(9);
  EXPECT_EQ(forsaveMe::hidude, 100);
  EXPECT_EQ(shown().text(), "100");
  EXPECT_EQ(shown().fontSize, 1920 / 30);
  app.engine().step();
  EXPECT_EQ(forsaveMe::hidude, 99);
  EXPECT_EQ(shown().text(), "99");
  app.engine().step();
  EXPECT_EQ(forsaveMe::hidude, 99);
  app.engine().step();
  EXPECT_EQ(forsaveMe::hidude, 98);
  app.engine().runFrames(2 * 98 - 1);
  EXPECT_EQ(forsaveMe::hidude, 1);
  app.engine().runFrames(60);
  EXPECT_EQ(forsaveMe::hidude, 0);
  EXPECT_EQ(shown().text(), "0");
}

// The count belongs to the run: a second board of the same run goes on with it, the next
// run's first board starts again from 100.
TEST_F(SaveMeCount, ASecondBoardOfTheRunGoesOnFromWhereTheFirstStopped) {
  app.prefs().setInt(GameEnums::keysNumber, 2);
  load(20);
  die();
  app.engine().runFrames(40);
  const int left = forsaveMe::hidude;
  EXPECT_EQ(left, 100 - 1 - (40 - 10) / 2);
  loop().SaveMeRewarded(runner().deaths());
  app.engine().runFor(1);
  EXPECT_EQ(forsaveMe::hidude, left) << "it waits with its board";
  die();
  app.engine().runFrames(4);
  EXPECT_EQ(forsaveMe::hidude, left - 2);

  app.engine().scenes().loadScene(SceneNames::Game);
  app.engine().step();
  app.engine().runFrames(20);
  die();
  app.engine().runFrames(9);
  EXPECT_EQ(forsaveMe::hidude, 100);
}

}  // namespace
}  // namespace gametest
