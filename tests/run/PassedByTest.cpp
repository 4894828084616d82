// A track item that waits for the runner to pass it (a coin set 150 behind, an obstacle
// 100 behind) acts in the very frame it falls that far behind, however it comes to be
// there: not a frame late because the update pass took it to be still ahead.
#include "TrackPiecesFixture.h"

#include "platform/engine/base/Random.h"
#include "run/Obstacle.h"
#include "run/coinsVisibleCheck.h"

#include <functional>
#include <ostream>
#include <string>

namespace runtest {
namespace {

using velmora::SceneObject;

struct Item {
  const char* name;
  float behind;  // how far the runner must be past it
  int draws;     // what it draws from the game's random source when it acts
  std::function<void(SceneObject&)> add;
};

struct Way {
  const char* name;
  // From the runner exactly `behind` past the item, to just more than that.
  std::function<void(SceneObject& runner, SceneObject& item, SceneObject& segment, Mover& mover)> pass;
};

struct Case {
  Item item;
  Way way;
  friend std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.item.name << ", " << c.way.name; }
};

class PassedBy : public TrackPieces, public ::testing::WithParamInterface<Case> {};

TEST_P(PassedBy, ActsInTheFrameItFallsBehind) {
  const Case& k = GetParam();
  constexpr float kItemZ = 100;
  SceneObject& runnerObject = runner({0, 1, kItemZ + k.item.behind});
  trackLoop(runnerObject.transform());
  SceneObject& segment = object("Segment", {0, 0, 0});
  SceneObject& item = object(k.item.name, {0, 0, kItemZ}, &segment.transform());
  k.item.add(item);
  auto& mover = app.engine().createObject("mover").addComponent<Mover>();
  // Long enough for an obstacle to pick up the runner; exactly at the line, nothing acts.
  app.engine().runFor(1.5);
  velmora::Random expected(app.engine().config().seed);

  k.way.pass(runnerObject, item, segment, mover);
  app.engine().step();
  for (int i = 0; i < k.item.draws; ++i) expected.nextU32();
  EXPECT_EQ(app.engine().random().nextU32(), expected.nextU32()) << "did not act, or acted before";
}

const Item kItems[] = {
    {"coin set", 150, 1, [](SceneObject& o) { o.addComponent<coinsVisibleCheck>(); }},
    {"obstacle", 100, 2, [](SceneObject& o) { o.addComponent<Obstacle>(); }},
};

const Way kWays[] = {
    {"the runner put past it",
     [](SceneObject& r, SceneObject&, SceneObject&, Mover&) {
       r.transform().setPosition(r.transform().position() + Vec3{0, 0, 0.5f});
     }},
    {"the runner moved past it by one updating first",
     [](SceneObject& r, SceneObject&, SceneObject&, Mover& m) {
       m.what = &r.transform();
       m.to = r.transform().position() + Vec3{0, 0, 0.5f};
     }},
    {"the item moved back",
     [](SceneObject&, SceneObject& item, SceneObject&, Mover&) {
       item.transform().setPosition(item.transform().position() - Vec3{0, 0, 0.5f});
     }},
    {"its parent moved back by one updating first",
     [](SceneObject&, SceneObject&, SceneObject& segment, Mover& m) {
       m.what = &segment.transform();
       m.to = Vec3{0, 0, -0.5f};
     }},
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Item& item : kItems)
    for (const Way& way : kWays) cases.push_back({item, way});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ItemsAndWays, PassedBy, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "case" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace runtest
