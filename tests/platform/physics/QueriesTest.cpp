#include "PhysicsFixture.h"

#include "platform/engine/present/Camera.h"

namespace velmora::testing {
namespace {

class Queries : public PhysicsTest {};

// The ground probe: a ray down from the steered model, four units long.
struct Probe {
  float height;  // of the ray origin above the ground's top
  float length;
  bool hits;
};

class GroundProbe : public Queries, public ::testing::WithParamInterface<Probe> {};

TEST_P(GroundProbe, HitsTheGroundWithinRangeAndMissesBeyond) {
  staticBox("track", {0, -0.5f, 0}, {20, 1, 20}).setTag("Ground");
  const Probe p = GetParam();
  const auto hit = world.raycast({0, p.height, 0}, {0, -1, 0}, p.length);
  ASSERT_EQ(hit.has_value(), p.hits);
  if (!hit) return;
  EXPECT_EQ(hit->collider->sceneObject().tag(), "Ground");
  EXPECT_NEAR(hit->distance, p.height, 1e-3f);
  expectNear(hit->point, {0, 0, 0});
  expectNear(hit->normal, {0, 1, 0});
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundProbe,
                         ::testing::Values(Probe{3, 4, true}, Probe{3.99f, 4, true}, Probe{4.5f, 4, false},
                                           Probe{10, 4, false}));

TEST_F(Queries, TheNearestColliderWinsAndRaycastAllListsThemInOrder) {
  staticBox("far", {0, 0, 30}, {2, 2, 2});
  staticBox("near", {0, 0, 10}, {2, 2, 2});
  staticBox("middle", {0, 0, 20}, {2, 2, 2});
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->sceneObject().name(), "near");
  EXPECT_NEAR(hit->distance, 9, 1e-3f);
  const auto all = world.raycastAll({0, 0, 0}, {0, 0, 1}, 25);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->sceneObject().name(), "near");
  EXPECT_EQ(all[1].collider->sceneObject().name(), "middle");
}

TEST_F(Queries, ARayIgnoresTheColliderItStartsIn) {
  staticBox("track", {0, -0.5f, 0}, {20, 1, 20}).setTag("Ground");
  ball("runner", {0, 1, 0}, 1.0f);
  const auto hit = world.raycast({0, 1, 0}, {0, -1, 0}, 4);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->sceneObject().name(), "track");
}

struct Filter {
  LayerMask mask;
  TriggerQuery triggers;
  const char* expected;  // empty for no hit
};

class Filters : public Queries, public ::testing::WithParamInterface<Filter> {};

TEST_P(Filters, LayerMasksAndTheTriggerFlagChooseWhatIsHit) {
  staticBox("coin", {0, 0, 5}, {2, 2, 2}, true);
  staticBox("wall", {0, 0, 10}, {2, 2, 2}).setLayer(8);
  const Filter f = GetParam();
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, f.mask, f.triggers);
  EXPECT_EQ(hit ? hit->collider->sceneObject().name() : std::string(), f.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Filters,
                         ::testing::Values(Filter{kAllLayers, TriggerQuery::Collide, "coin"},
                                           Filter{kAllLayers, TriggerQuery::Ignore, "wall"},
                                           Filter{layerBit(8), TriggerQuery::Collide, "wall"},
                                           Filter{layerBit(0), TriggerQuery::Ignore, ""},
                                           Filter{~layerBit(0), TriggerQuery::Collide, "wall"}));

TEST_F(Queries, OverlapSphereFindsWhatItTouchesOnTheChosenLayers) {
  staticBox("a", {3, 0, 0}, {2, 2, 2});
  staticBox("b", {-3, 0, 0}, {2, 2, 2}).setLayer(4);
  staticBox("c", {0, 0, 9}, {2, 2, 2});
  ball("d", {0, 2.4f, 0});
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->sceneObject().name());
    return out;
  };
  EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 2.5f)), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 2.5f, layerBit(4))), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(world.overlapSphere({0, 0, 0}, 1.5f).empty());
}

TEST_F(Queries, ATapFindsTheObjectUnderThePointer) {
  struct Tapped : Component {
    int taps = 0;
    void onTap() override { ++taps; }
  };
  SceneObject& cam = object("camera", {0, 0, 0});
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  SceneObject& button = staticBox("AddCoins", {0, 0, 20}, {4, 4, 1});
  auto& tapped = button.addComponent<Tapped>();
  const Vec2 centre{engine.screen().width() / 2.0f, engine.screen().height() / 2.0f};
  EXPECT_EQ(world.pick(centre), &button);
  EXPECT_EQ(world.pick({0, 0}), nullptr);
  engine.input().script().tap(centre);
  engine.step();
  EXPECT_EQ(tapped.taps, 1);
}

TEST_F(Queries, BadRaysAreRefused) {
  staticBox("wall", {0, 0, 10}, {2, 2, 2});
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(world.overlapSphere({0, 0, 10}, -1).size());
}

}  // namespace
}  // namespace velmora::testing
