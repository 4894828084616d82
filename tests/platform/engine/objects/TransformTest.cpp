#include "platform/engine/Engine.h"
#include "platform/engine/EngineModule.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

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

// A child placed in world space each frame inside a parent that moves, turns and grows
// now and then: the parent's inverse is kept between moves and must follow each change,
// its own or one of its ancestors'.
TEST(Transform, PlacingInAParentFollowsEveryChangeOfItsAncestors) {
  Engine e;
  Transform& root = e.createObject("root").transform();
  Transform& p = e.createObject("p").transform();
  Transform& c = e.createObject("c").transform();
  p.setParent(&root);
  c.setParent(&p);
  const Vec3 where{4, 1, 30};
  auto placeAndCheck = [&] {
    c.setPosition(where);
    expectNear(c.position(), where);
    expectNear(p.inverseTransformPoint(p.transformPoint({1, 2, 3})), {1, 2, 3});
  };
  placeAndCheck();
  p.setPosition({0, 0, 500});
  placeAndCheck();
  p.setEulerAngles({0, 90, 0});
  placeAndCheck();
  root.setPosition({7, 0, -200});
  placeAndCheck();
  root.setLocalScale({2, 2, 2});
  placeAndCheck();
  expectNear(c.localPosition(), glm::inverse(p.localToWorld()) * Vec4(where, 1.0f));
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

// A walker placed in world space every frame inside a theme that moves and turns now and
// then: the physics world reads its rotation without the matrix, and must get the rotation
// the matrix update keeps, to the bit, before and after that update, and whether the
// walker itself turned or only its parents did.
TEST(Transform, RotationWithoutTheMatrixIsTheMatrixOneToTheBit) {
  Engine e;
  Transform& root = e.createObject("root").transform();
  Transform& theme = e.createObject("theme", &root).transform();
  Transform& walker = e.createObject("walker", &theme).transform();
  root.setPosition({0.1f, -4.3f, 1137.7f});
  root.setEulerAngles({3, 47, -11});
  theme.setLocalEulerAngles({0, 13, 2});
  walker.setLocalEulerAngles({0, -71, 0});
  auto bits = [](Quat q) { return std::array<float, 4>{q.w, q.x, q.y, q.z}; };
  for (int frame = 0; frame < 12; ++frame) {
    walker.setPosition(walker.position() + Vec3{0.37f, 0, -0.11f});
    if (frame % 3 == 1) theme.rotate(Vec3{0, 1, 0}, 2.5f, Space::Self);
    if (frame % 3 == 2) walker.rotate(Vec3{0, 0, 1}, 7.0f, Space::Self);
    if (frame % 4 == 3) root.setPosition(root.position() + Vec3{0, 0.25f, 3});
    const Quat quick = walker.rotationWithoutMatrix();
    const Quat full = walker.rotation();
    EXPECT_EQ(bits(quick), bits(full)) << "frame " << frame;
    EXPECT_EQ(bits(walker.rotationWithoutMatrix()), bits(full)) << "frame " << frame;
  }
  // A transform with no parent has its own rotation.
  EXPECT_EQ(bits(root.rotationWithoutMatrix()), bits(root.rotation()));
}

// The same turn, whichever way round the quaternion came out.
void expectSameTurn(Quat actual, Quat expected) { EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f); }

Quat aboutX(float degrees) { return glm::angleAxis(degrees * math::kDegToRad, Vec3{1, 0, 0}); }

// A spin is worked out from the frame count when it is read: the rotation, the world
// rotation and the matrix all hold the turns of the frames gone by, a setting of the
// rotation goes on spinning from what was set, and a stop stands where the spin was.
TEST(TransformSpin, HoldsTheTurnsOfTheFramesGoneByWhenRead) {
  Engine e;
  Transform& set = e.createObject("set").transform();
  Transform& coin = e.createObject("coin", &set).transform();
  set.setEulerAngles({0, 90, 0});
  coin.setLocalPosition({1, 2, 3});
  const Quat tilted = math::fromEuler({0, 0, 30});
  coin.setLocalRotation(tilted);
  coin.spin({2, 0, 0}, 1.5f);  // the axis need not be of unit length
  e.runFrames(10);
  expectSameTurn(coin.localRotation(), tilted * aboutX(15));
  expectSameTurn(coin.rotation(), set.rotation() * tilted * aboutX(15));
  const Vec3 point{0, 0, 1};
  expectNear(coin.transformPoint(point), set.transformPoint(coin.localPosition() + tilted * aboutX(15) * point));
  expectNear(coin.position(), set.transformPoint({1, 2, 3}));
  // Read again in a later frame, the cached world values are not kept.
  e.runFrames(20);
  expectSameTurn(coin.rotation(), set.rotation() * tilted * aboutX(45));
  coin.setLocalRotation(Quat{1, 0, 0, 0});
  expectSameTurn(coin.localRotation(), Quat{1, 0, 0, 0});
  e.runFrames(2);
  expectSameTurn(coin.localRotation(), aboutX(3));
  coin.stopSpin();
  e.runFrames(5);
  EXPECT_FALSE(coin.spinning());
  expectSameTurn(coin.localRotation(), aboutX(3));
}

// A spin begun where an update would make its first turn counts this frame, one begun
// after it counts from the next; an hour of frames stays exact.
TEST(TransformSpin, CountsFramesFromItsStartAndStaysExactOverAnHour) {
  Engine e;
  Transform& now = e.createObject("now").transform();
  Transform& next = e.createObject("next").transform();
  now.spin({1, 0, 0}, 2, true);
  next.spin({1, 0, 0}, 2);
  e.runFrames(3);
  expectSameTurn(now.localRotation(), aboutX(8));
  expectSameTurn(next.localRotation(), aboutX(6));
  e.runFrames(60 * 3600);
  // 216003 frames of 1.25 degrees: 750 turns and 3.75 degrees.
  Transform& slow = e.createObject("slow").transform();
  slow.spin({1, 0, 0}, 1.25f);
  e.runFrames(216003);
  expectSameTurn(slow.localRotation(), aboutX(3.75f));
}

// A spinning transform with children, or whose turns its observer must hear of, is turned
// each frame by the engine: the children follow and every turn is told; once that is no
// longer so, the spin goes back to being worked out when read, where it stood.
TEST(TransformSpin, ChildrenAndObserversGetEveryTurn) {
  struct Watcher : EngineModule {
    int turns = 0;
    bool observesTransforms() const override { return true; }
    void transformChanged(Transform&, unsigned what) override { turns += (what & kChangedRotation) ? 1 : 0; }
  } w;
  Engine e;
  e.addModule(&w);
  Transform& wheel = e.createObject("wheel").transform();
  wheel.spin({1, 0, 0}, 90);
  e.runFrames(1);
  Transform& rim = e.createObject("rim").transform();
  rim.setParent(&wheel, false);
  rim.setLocalPosition({0, 1, 0});
  expectNear(rim.position(), {0, 0, 1});
  e.runFrames(1);
  expectNear(rim.position(), {0, -1, 0});
  e.runFrames(1);
  expectNear(rim.position(), {0, 0, -1});
  rim.setParent(nullptr);
  e.runFrames(1);
  expectSameTurn(wheel.localRotation(), aboutX(360));
  // Observed, with its own turns mattering: each frame's turn is told.
  wheel.setObserved(true);
  e.runFrames(3);
  EXPECT_EQ(w.turns, 3);
  // Observed by one that says a turn moves nothing of its own (a sphere): not told.
  wheel.setOwnTurnsObserved(false);
  e.runFrames(3);
  EXPECT_EQ(w.turns, 3);
  expectSameTurn(wheel.localRotation(), aboutX(90 * 10));
  e.removeModule(&w);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

bool sameBits(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A coin set's check keeps its set's position between frames: whatever moves the set, by
// itself or from above, the copy must give what the transform gives, to the bit, at the
// next read, and a change elsewhere must not matter.
TEST(TransformPositionCopy, GivesThePositionOfTheTransformAfterEveryChange) {
  struct Scene {
    Engine e;
    Transform& root = e.createObject("root").transform();
    Transform& theme = e.createObject("theme", &root).transform();
    Transform& set = e.createObject("set", &theme).transform();
    Transform& coin = e.createObject("coin", &set).transform();
    Transform& other = e.createObject("other").transform();
    Scene() {
      root.setPosition({0.5f, -4, 1200.25f});
      root.setEulerAngles({0, 7, 0});
      theme.setLocalPosition({1, 0, 30});
      set.setLocalPosition({-3.3f, 0.9f, 12.1f});
      coin.setLocalPosition({0, 0, 2});
      other.setPosition({50, 0, 0});
    }
  };
  struct Case {
    const char* what;
    bool moves;  // the set's world position changes
    void (*change)(Scene&);
  };
  const Case cases[] = {
      {"the set moved in its parent", true,
       [](Scene& s) {
         s.set.setLocalPosition({-3.3f, 0.9f, 400});
       }},
      {"the set placed in the world", true,
       [](Scene& s) {
         s.set.setPosition({2, 2, 2});
       }},
      {"its segment placed ahead", true,
       [](Scene& s) {
         s.theme.setPosition({1, 0, 2400});
       }},
      {"the root turned", true,
       [](Scene& s) {
         s.root.rotate(Vec3{0, 1, 0}, 3.5f, Space::Self);
       }},
      {"its segment grown", true,
       [](Scene& s) {
         s.theme.setLocalScale({2, 1, 2});
       }},
      {"its segment turned, then moved", true,
       [](Scene& s) {
         s.theme.rotate(Vec3{0, 1, 0}, 1.5f, Space::Self);
         s.theme.setLocalPosition({1, 0, 31});
       }},
      {"moved, read elsewhere, moved again", true,
       [](Scene& s) {
         s.theme.setLocalPosition({1, 0, 60});
         (void)s.set.position();
         s.root.setPosition({0, 0, 5});
       }},
      {"put into another parent", true, [](Scene& s) { s.set.setParent(&s.other, false); }},
      {"taken out of its parent", true, [](Scene& s) { s.set.setParent(nullptr, false); }},
      {"the set turned", false,
       [](Scene& s) {
         s.set.setLocalEulerAngles({0, 90, 0});
       }},
      {"a coin of the set moved", false,
       [](Scene& s) {
         s.coin.setLocalPosition({1, 0, 2});
       }},
      {"another transform moved", false,
       [](Scene& s) {
         s.other.setPosition({60, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    Scene s;
    PositionCopy copy;
    const Vec3 before = s.set.position(copy);
    ASSERT_TRUE(sameBits(before, s.set.position())) << c.what;
    c.change(s);
    const Vec3 now = s.set.position();
    EXPECT_EQ(!sameBits(before, now), c.moves) << c.what;
    EXPECT_TRUE(sameBits(s.set.position(copy), now)) << c.what;
    // And once more after it: the copy taken at that read holds.
    EXPECT_TRUE(sameBits(s.set.position(copy), now)) << c.what;
    s.root.setPosition({9, 9, 9});
    EXPECT_TRUE(sameBits(s.set.position(copy), s.set.position())) << c.what << ", then the root moved";
  }
}

// A transform without a parent answers from its local position; its copy follows each move.
TEST(TransformPositionCopy, FollowsATransformWithoutParent) {
  Engine e;
  Transform& runner = e.createObject("runner").transform();
  PositionCopy copy;
  for (float z : {0.0f, 10.0f, 10.0f, 25.5f, -3.0f}) {
    runner.setPosition({1, 2, z});
    EXPECT_TRUE(sameBits(runner.position(copy), Vec3{1, 2, z})) << z;
    EXPECT_TRUE(sameBits(runner.position(copy), Vec3{1, 2, z})) << z;
  }
}

// Copies and transforms come and go in either order; a transform shared by two copies,
// or a copy that moves on to another transform, still gives the right position.
TEST(TransformPositionCopy, CopiesAndTransformsComeAndGoInEitherOrder) {
  Engine e;
  Transform& parent = e.createObject("parent").transform();
  Transform& a = e.createObject("a", &parent).transform();
  Transform& b = e.createObject("b", &parent).transform();
  a.setLocalPosition({1, 0, 0});
  b.setLocalPosition({0, 0, 1});
  PositionCopy first, second;
  // Two copies of one transform.
  (void)a.position(first);
  (void)a.position(second);
  parent.setPosition({0, 0, 100});
  EXPECT_TRUE(sameBits(a.position(first), Vec3{1, 0, 100}));
  EXPECT_TRUE(sameBits(a.position(second), Vec3{1, 0, 100}));
  // The first moves on to b; a is left to the second, which now keeps it.
  EXPECT_TRUE(sameBits(b.position(first), Vec3{0, 0, 101}));
  (void)a.position(second);
  parent.setPosition({0, 0, 200});
  EXPECT_TRUE(sameBits(a.position(second), Vec3{1, 0, 200}));
  EXPECT_TRUE(sameBits(b.position(first), Vec3{0, 0, 201}));
  // A copy gone before its transform: the transform moves on alone.
  {
    PositionCopy brief;
    (void)b.position(brief);
  }
  parent.setPosition({0, 0, 300});
  PositionCopy later;
  EXPECT_TRUE(sameBits(b.position(later), Vec3{0, 0, 301}));
  parent.setPosition({0, 0, 400});
  EXPECT_TRUE(sameBits(b.position(later), Vec3{0, 0, 401}));
  // A transform gone before its copy: the copy reads the next one it is given.
  e.destroy(a.sceneObject());
  e.step();
  EXPECT_TRUE(sameBits(b.position(second), Vec3{0, 0, 401}));
  parent.setPosition({0, 0, 500});
  EXPECT_TRUE(sameBits(b.position(second), Vec3{0, 0, 501}));
}

}  // namespace
}  // namespace velmora
