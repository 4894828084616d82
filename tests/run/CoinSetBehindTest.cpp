// A coin set behind the runner with every coin on: it still draws its coin flip every
// frame, and a coin that goes off (taken, joining the set switched off, switched off while
// the set was off) comes back on the set's next winning draw.
#include "TrackPiecesFixture.h"

#include "platform/engine/base/Random.h"
#include "run/coinsVisibleCheck.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace runtest {
namespace {

using velmora::SceneObject;

class CoinSetBehind : public TrackPieces {
 protected:
  void SetUp() override {
    set_ = &object("CoinSet", {0, 0, 100});
    set_->addComponent<coinsVisibleCheck>();
    for (int i = 0; i < 3; ++i) coins_.push_back(&app.engine().createObject("Coin", &set_->transform()));
    player_ = &runner({0, 1, 250});  // exactly 150 beyond: no draw yet
    trackLoop(player_->transform());
    app.engine().runFrames(3);
    expected_.setSeed(app.engine().config().seed);
    player_->transform().setPosition({0, 1, 250.5f});
  }

  // Frames behind the runner, each with the set's one draw mirrored.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      expected_.range(0, 2);
      app.engine().step();
    }
  }
  // The frames up to the set's next winning draw, the winning one last, drawn on the
  // mirror.
  int framesToNextWin() {
    int n = 1;
    while (expected_.range(0, 2) != 1) ++n;
    return n;
  }
  bool allOn() const {
    for (const SceneObject* c : coins_)
      if (!c->activeSelf()) return false;
    return true;
  }

  SceneObject* set_ = nullptr;
  SceneObject* player_ = nullptr;
  std::vector<SceneObject*> coins_;
  velmora::Random expected_;
};

struct OffCase {
  const char* name;
  std::function<void(velmora::Engine&, SceneObject& set, std::vector<SceneObject*>& coins)> takeOneOff;
  friend std::ostream& operator<<(std::ostream& os, const OffCase& c) { return os << c.name; }
};

class CoinSetBehindOff : public CoinSetBehind, public ::testing::WithParamInterface<OffCase> {};

TEST_P(CoinSetBehindOff, BringsTheCoinBackOnItsNextWinningDrawAndKeepsDrawingEveryFrame) {
  // Several winning draws with every coin on: nothing to switch on, the draws go on.
  for (int wins = 0; wins < 3; ++wins) {
    const int n = framesToNextWin();
    for (int i = 0; i < n; ++i) app.engine().step();
  }
  ASSERT_TRUE(allOn());
  frames(2);

  GetParam().takeOneOff(app.engine(), *set_, coins_);
  ASSERT_FALSE(allOn());
  const int n = framesToNextWin();
  for (int i = 0; i < n - 1; ++i) app.engine().step();
  EXPECT_FALSE(allOn()) << "back before the winning draw";
  app.engine().step();
  EXPECT_TRUE(allOn()) << "not back on the winning draw";

  frames(5);
  EXPECT_EQ(app.engine().random().nextU32(), expected_.nextU32()) << "the set's draws went out of step";
}

INSTANTIATE_TEST_SUITE_P(
    WaysOff, CoinSetBehindOff,
    ::testing::Values(OffCase{"a coin switched off (taken)",
                              [](velmora::Engine&, SceneObject&, std::vector<SceneObject*>& coins) {
                                coins[1]->setActive(false);
                              }},
                      OffCase{"a switched-off coin joining the set",
                              [](velmora::Engine& e, SceneObject& set, std::vector<SceneObject*>& coins) {
                                SceneObject& late = e.createObject("Coin");
                                late.setActive(false);
                                late.transform().setParent(&set.transform());
                                coins.push_back(&late);
                              }},
                      OffCase{"a coin switched off while the set was off",
                              [](velmora::Engine&, SceneObject& set, std::vector<SceneObject*>& coins) {
                                set.setActive(false);
                                coins[0]->setActive(false);
                                set.setActive(true);
                              }},
                      OffCase{"a coin switched off while the set's parent was off",
                              [](velmora::Engine& e, SceneObject& set, std::vector<SceneObject*>& coins) {
                                SceneObject& segment = e.createObject("Segment");
                                set.transform().setParent(&segment.transform());
                                segment.setActive(false);
                                coins[2]->setActive(false);
                                segment.setActive(true);
                              }}),
    [](const ::testing::TestParamInfo<OffCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(CoinSetBehind, ASetNotYetBehindDrawsNothingAndOneBehindDrawsOnceAFrameWithEveryCoinOn) {
  player_->transform().setPosition({0, 1, 250});
  app.engine().runFrames(10);
  velmora::Random untouched(app.engine().config().seed);
  EXPECT_EQ(app.engine().random().nextU32(), untouched.nextU32()) << "a draw while exactly 150 beyond";
  expected_.nextU32();

  player_->transform().setPosition({0, 1, 250.5f});
  frames(40);
  EXPECT_TRUE(allOn());
  EXPECT_EQ(app.engine().random().nextU32(), expected_.nextU32()) << "not one draw a frame";
}

}  // namespace
}  // namespace runtest
