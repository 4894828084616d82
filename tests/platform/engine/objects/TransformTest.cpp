#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ParentMovesChildrenAndWorldPositionStaysOnReparent) {
  Engine e;
  Transform& p = e.createObject("p").transform();
  Transform& c = e.createObject("c").transform();
  c.setPosition({1, 2, 3});
  p.setPosition({10, 0, 0});
  c.setParent(&p);
  expectNear(c.position(), {1, 2, 3});
  expectNear(c.localPosition(), {-9, 2, 3});
  p.setPosition({20, 0, 100});
  expectNear(c.position(), {11, 2, 103});
  p.setEulerAngles({0, 90, 0});
  expectNear(c.position(), {23, 2, 109});
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
  const Vec3 cases[] = {{20, 330.95f, 0}, {48.22958f, 208.8466f, 226.192f}, {0, 270, 0}, {50, 0, 0}, {15, 230, 0}};
  for (Vec3 d : cases) {
    const Vec3 back = math::toEuler(math::fromEuler(d));
    expectNear(math::fromEuler(back) * Vec3{0.3f, 0.5f, 1}, math::fromEuler(d) * Vec3{0.3f, 0.5f, 1});
  }
  expectNear(math::toEuler(math::fromEuler({20, 330.95f, 0})), {20, 330.95f, 0}, 1e-3f);
}

TEST(Transform, AxesAndRotateAround) {
  Engine e;
  Transform& t = e.createObject("t").transform();
  t.setEulerAngles({0, 90, 0});
  expectNear(t.forward(), {1, 0, 0});
  expectNear(t.right(), {0, 0, -1});
  t.setEulerAngles({0, 0, 0});
  t.setPosition({1, 0, 0});
  t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  expectNear(t.position(), {0, 0, -1});
  t.translate({0, 0, 1});  // own forward after the quarter turn is +x
  expectNear(t.position(), {1, 0, -1});
  expectNear(t.inverseTransformPoint(t.transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ObservedSubtreeReportsChangesOfAncestors) {
  struct Watcher : EngineModule {
    explicit Watcher(bool observes) : observes_(observes) {}
    int changes = 0;
    bool observesTransforms() const override { return observes_; }
    void transformChanged(Transform&, unsigned) override { ++changes; }
    bool observes_;
  } w(true), bystander(false);
  Engine e;
  e.addModule(&w);
  e.addModule(&bystander);
  Transform& root = e.createObject("root").transform();
  Transform& leaf = e.createObject("leaf", &root).transform();
  Transform& other = e.createObject("other").transform();
  leaf.setObserved(true);
  root.setPosition({0, 0, 5});
  leaf.setLocalPosition({1, 0, 0});
  other.setPosition({3, 3, 3});  // nothing observed below it
  EXPECT_EQ(w.changes, 2);
  // Only a module that says it observes transforms hears of them.
  EXPECT_EQ(bystander.changes, 0);
  e.removeModule(&w);
  e.removeModule(&bystander);
}

// A turn leaves the world position standing, and the position found without the rest of
// the matrix is the one the whole matrix holds, to the bit, whatever happened above.
TEST(Transform, PositionAfterATurnIsTheMatrixOneToTheBit) {
  Engine e;
  Transform& root = e.createObject("root").transform();
  Transform& set = e.createObject("set", &root).transform();
  Transform& coin = e.createObject("coin", &set).transform();
  Transform& shine = e.createObject("shine", &coin).transform();
  root.setPosition({0.1f, -4.3f, 1137.7f});
  root.setEulerAngles({3, 47, -11});
  set.setLocalScale({1.5f, 0.7f, 2.25f});
  set.setLocalPosition({-3.3f, 0.9f, 12.1f});
  coin.setLocalPosition({7.77f, -1.1f, 0.03f});
  coin.setLocalEulerAngles({10, 20, 30});
  shine.setLocalPosition({0, 0.5f, -0.25f});
  auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  // Turns alone, a parent's move between them, and a turn right after a move.
  for (int frame = 0; frame < 12; ++frame) {
    coin.rotate(Vec3{1, 0, 0}, 1.37f, Space::Self);
    if (frame % 4 == 1) set.setLocalPosition(set.localPosition() + Vec3{0.01f, 0, 0.5f});
    if (frame % 4 == 2) root.rotate(Vec3{0, 1, 0}, 2.5f, Space::Self);
    if (frame % 4 == 3) coin.setLocalPosition(coin.localPosition() + Vec3{0, 0.125f, 0});
    const Vec3 quick = coin.position();
    const Vec3 quickChild = shine.position();
    EXPECT_TRUE(same(quick, Vec3(coin.localToWorld()[3]))) << "frame " << frame;
    EXPECT_TRUE(same(coin.position(), quick)) << "frame " << frame;
    // The child's world follows the turn it sits on.
    EXPECT_TRUE(same(quickChild, Vec3(shine.localToWorld()[3]))) << "frame " << frame;
    expectNear(quickChild, Vec3(coin.localToWorld() * Vec4(shine.localPosition(), 1)), 1e-3f);
  }
}

}  // namespace
}  // namespace velmora
