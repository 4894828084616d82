#include "PhysicsFixture.h"

#include "platform/physics/MeshCollider.h"

namespace velmora::testing {
namespace {

class TransformSync : public PhysicsTest {};

TEST_F(TransformSync, ReplacingASegmentMovesEveryColliderBelowIt) {
  SceneObject& segment = object("segment", {0, 0, 0});
  SceneObject& theme = object("theme", {0, 0, 0}, &segment.transform());
  for (int i = 0; i < 300; ++i)
    staticBox("coin" + std::to_string(i), {static_cast<float>(i % 3) * 10 - 10, 1, 10.0f * i}, {1, 1, 1}, true,
              &theme.transform());
  world.syncTransforms();
  const auto pushedBefore = world.stats().posesPushed;
  segment.transform().setPosition({0, 0, 4766});
  const auto moved = world.raycast({10, 1, 4766 + 10.0f * 299 - 5}, {0, 0, 1}, 10);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->sceneObject().name(), "coin299");
  EXPECT_FALSE(world.raycast({10, 1, 10.0f * 299 - 5}, {0, 0, 1}, 10));
  EXPECT_EQ(world.stats().posesPushed - pushedBefore, 300u);
}

TEST_F(TransformSync, DeactivatingRemovesCollidersAndReactivatingAddsThemBack) {
  SceneObject& theme = object("theme", {0, 0, 0});
  staticBox("obstacle", {0, 0, 10}, {2, 2, 2}, false, &theme.transform());
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}));
  theme.setActive(false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(world.stats().colliders, 0);
  theme.transform().setPosition({0, 0, 100});  // moved while away
  theme.setActive(true);
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 109, 1e-3f);
}

struct Turn {
  const char* label;
  bool sphere;
  Vec3 center;
  bool pushed;
};

class Turning : public TransformSync, public ::testing::WithParamInterface<Turn> {};

// Coins spin every frame; only a turn that moves the shape reaches Bullet.
TEST_P(Turning, IsPushedOnlyWhenTheShapeMoves) {
  const Turn t = GetParam();
  SceneObject& coin = object("coin", {0, 0, 10});
  Collider& c = t.sphere ? static_cast<Collider&>(coin.addComponent<SphereCollider>(1.0f, t.center))
                         : static_cast<Collider&>(coin.addComponent<BoxCollider>(Vec3{2, 2, 0.2f}, t.center));
  c.setIsTrigger(true);
  runSteps(1);
  const auto before = world.stats().posesPushed;
  for (int i = 0; i < 30; ++i) {
    coin.transform().rotate({1.4f, 0, 0});
    engine.step();
  }
  EXPECT_EQ(world.stats().posesPushed > before, t.pushed) << t.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, Turning,
                         ::testing::Values(Turn{"sphere about its centre", true, {0, 0, 0}, false},
                                           Turn{"sphere off its centre", true, {0, 1, 0}, true},
                                           Turn{"box", false, {0, 0, 0}, true}));

// A wall moved about as a walker is, now turned, now only moved, now both: Bullet finds
// it where it stands and turned as it stands, whichever of the two changed last.
TEST_F(TransformSync, AColliderMovedWithoutTurningKeepsItsLastTurn) {
  SceneObject& wall = staticBox("wall", {0, 0, 0}, {10, 1, 1});
  struct Move {
    Vec3 at;
    float yaw;  // degrees about the vertical; the wall lies along x at 0 and along z at 90
  };
  const Move moves[] = {{{0, 0, 0}, 0},   {{0, 0, 0}, 90}, {{0, 0, 20}, 90},
                        {{3, 0, 40}, 90}, {{3, 0, 60}, 0}, {{3, 0, 80}, 0}};
  for (const Move& m : moves) {
    wall.transform().setPosition(m.at);
    wall.transform().setEulerAngles({0, m.yaw, 0});
    engine.step();
    const bool alongX = m.yaw == 0;
    const std::string where = "at z " + std::to_string(m.at.z) + ", yaw " + std::to_string(m.yaw);
    // Four units out along its length: under the wall one way, beside it the other.
    EXPECT_EQ(world.raycast(m.at + Vec3{4, 5, 0}, {0, -1, 0}, 10).has_value(), alongX) << where;
    EXPECT_EQ(world.raycast(m.at + Vec3{0, 5, 4}, {0, -1, 0}, 10).has_value(), !alongX) << where;
  }
}

// A sphere turning about its centre moves nothing; given a centre off its object's origin
// after it entered, and later its own centre again, its turns count from then on, and
// stop counting again.
TEST_F(TransformSync, ACentreMovedLaterDecidesWhetherATurnMovesASphere) {
  SceneObject& coin = object("coin", {0, 0, 10});
  auto& sphere = coin.addComponent<SphereCollider>(1.0f);
  sphere.setIsTrigger(true);
  auto pushedWhileTurning = [&] {
    runSteps(1);
    const auto before = world.stats().posesPushed;
    for (int i = 0; i < 30; ++i) {
      coin.transform().rotate({1.4f, 0, 0});
      engine.step();
    }
    return world.stats().posesPushed > before;
  };
  EXPECT_FALSE(pushedWhileTurning());
  sphere.setCenter({0, 1, 0});
  EXPECT_TRUE(pushedWhileTurning());
  sphere.setCenter({0, 0, 0});
  EXPECT_FALSE(pushedWhileTurning());
}

TEST_F(TransformSync, ScalingAParentResizesTheShapes) {
  SceneObject& parent = object("parent", {0, 0, 0});
  staticBox("box", {0, 0, 10}, {2, 2, 2}, false, &parent.transform());
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 9, 1e-3f);
  parent.transform().setLocalScale({3, 3, 3});  // the box is now at z 30, six units wide
  EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1})->distance, 27, 1e-3f);
  Bounds b = engine.find("box")->getComponent<BoxCollider>()->bounds();
  expectNear(b.center, {0, 0, 30});
  expectNear(b.extents, {3, 3, 3});
}

class CarriedColliders : public TransformSync, public ::testing::WithParamInterface<bool> {};

// A solid collider becomes part of its body's shape; a trigger is carried beside it. Both
// follow the body, and the steered model can still move inside it.
TEST_P(CarriedColliders, MoveWithTheirBody) {
  Rigidbody& body = ball("runner", {0, 0, 0});
  SceneObject& model = object("model", {0, 0, 0}, &body.transform());
  model.transform().setLocalPosition({3, 0, 0});
  model.addComponent<BoxCollider>(Vec3{1, 1, 1}).setIsTrigger(GetParam());
  body.setVelocity({0, 0, 50});
  runSteps(10);  // ten units along z
  expectNear(body.transform().position(), {0, 0, 10}, 1e-3f);
  const auto hit = world.raycast({3, 5, 10}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->sceneObject().name(), "model");
  model.transform().setLocalPosition({-3, 0, 0});
  EXPECT_FALSE(world.raycast({3, 5, 10}, {0, -1, 0}, 10));
  EXPECT_TRUE(world.raycast({-3, 5, 10}, {0, -1, 0}, 10));
  runSteps(10);
  EXPECT_TRUE(world.raycast({-3, 5, 20}, {0, -1, 0}, 10));
}

INSTANTIATE_TEST_SUITE_P(SolidOrTrigger, CarriedColliders, ::testing::Bool());

TEST_F(TransformSync, ABodyTakesTheCollidersBelowItAndGivesThemBack) {
  SceneObject& root = object("root", {0, 0, 0});
  staticBox("part", {0, 0, 0}, {1, 1, 1}, false, &root.transform());
  auto& body = root.addComponent<Rigidbody>();
  auto* part = engine.find("part")->getComponent<BoxCollider>();
  world.syncTransforms();
  EXPECT_EQ(part->attachedRigidbody(), &body);
  engine.destroy(body);
  engine.step();
  world.syncTransforms();
  EXPECT_EQ(part->attachedRigidbody(), nullptr);
  EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(TransformSync, AMeshColliderIsHitOnItsTriangles) {
  SceneObject& ramp = object("ramp", {0, 0, 0});
  ramp.addComponent<MeshCollider>(std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                  std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  const auto hit = world.raycast({1, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5, 1e-3f);
  ramp.transform().setPosition({0, 2, 0});
  EXPECT_NEAR(world.raycast({1, 5, 1}, {0, -1, 0})->distance, 3, 1e-3f);
  // A partial triangle is refused: no shape, nothing to hit.
  ramp.getComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1});
  EXPECT_FALSE(world.raycast({1, 5, 1}, {0, -1, 0}));
}

}  // namespace
}  // namespace velmora::testing
