/*
 * Builds walls from a brick template and counts and measures the clones. A brick is placed, turned
 * and given its wall size before the first step, since that step lays the wall from those values.
 */
#include "DemoWorld.h"
#include "demos/WallCreator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using velmora::Vec3;

struct Yard : demotest::DemoWorld {
  Yard() {
    e.resources().registerTemplate(WallCreator::kMainBrick, [](velmora::Engine& en) -> velmora::SceneObject& {
      velmora::SceneObject& brick = en.createObject(WallCreator::kMainBrick);
      brick.addComponent<velmora::BoxCollider>(Vec3{2.5f, 5, 5});
      // Bricks made from the template carry the builder too, so the name has to decide which of
      // them builds.
      brick.addComponent<WallCreator>();
      return brick;
    });
  }
  velmora::SceneObject& brick(Vec3 at, Vec3 angles) {
    velmora::SceneObject* b = e.resources().instantiate(e, WallCreator::kMainBrick);
    b->transform().setPosition(at);
    b->transform().setEulerAngles(angles);
    return *b;
  }
  // Matches the clone name exactly, which leaves the main brick out; the engine keeps ownership of
  // the objects.
  std::vector<velmora::SceneObject*> clones() {
    std::vector<velmora::SceneObject*> out;
    for (const auto& o : e.objects())
      if (o->name() == "MainBrick(Clone)") out.push_back(o.get());
    return out;
  }
};

TEST(WallCreator, TheMainBrickLaysColumnsOfClonesAlongItsForward) {
  Yard y;
  velmora::SceneObject& main = y.brick({10, 2.5f, 50}, {0, 90, 0});  // forward is +x
  y.e.step();
  auto clones = y.clones();
  EXPECT_EQ(clones.size(), 100u);
  // The clones are no main bricks: frames later there are still a hundred.
  y.e.runFor(0.5);
  EXPECT_EQ(y.clones().size(), 100u);
  float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (velmora::SceneObject* c : clones) {
    const Vec3 p = c->transform().position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
    EXPECT_NEAR(p.z, 50, 1e-3f);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3f);
  }
  // Ten columns at a spacing of 5 start one step ahead of the brick: 10 + 5 = 15 up to 10 + 10 * 5
  // = 60. The ten rows start at the brick's own height.
  EXPECT_NEAR(minX, 15, 1e-3f);
  EXPECT_NEAR(maxX, 60, 1e-3f);
  EXPECT_NEAR(maxY, 2.5f + 9 * 5, 1e-3f);
  EXPECT_NEAR(main.getComponent<WallCreator>()->lastLoc.x, 60, 1e-3f);
}

TEST(WallCreator, TheSceneSetsTheWallsSizeAndOnlyTheMainBrickBuilds) {
  Yard y;
  velmora::SceneObject& main = y.brick({0, 2.5f, 0}, {0, 0, 0});
  main.getComponent<WallCreator>()->LengthTimes = 3;
  main.getComponent<WallCreator>()->HeightTimes = 2;
  velmora::SceneObject& other = y.brick({50, 2.5f, 0}, {0, 0, 0});
  // Renamed before the first step, so its builder already finds the other name when it runs.
  other.setName("SpareBrick");
  y.e.step();
  // 3 columns of 2 bricks; a wall from the spare brick would add to the count.
  EXPECT_EQ(y.clones().size(), 6u);
}

}  // namespace
