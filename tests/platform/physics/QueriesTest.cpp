/*
 * Checks what rays, sphere overlaps and screen picks find in a physics world. The first tests
 * place a few boxes and balls and compare hits with distances worked out from their sizes. The
 * later ones build the same scene in two worlds, one using the layer's own ray walk and one using
 * Bullet's ray test, and turn every answer into text so that the two can be compared exactly.
 * Named rays cover single edge cases, and a sweep over a grid covers the rest of the scene.
 */
#include "PhysicsFixture.h"

#include "platform/engine/present/Camera.h"
#include "platform/physics/MeshCollider.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmora::testing {
namespace {

class Queries : public PhysicsTest {};

// The ground probe: a ray down from the steered model, four units long.
struct Probe {
  float height;  // of the ray origin above the ground's top
  float length;
  bool hits;
};

// Takes the scene helpers from Queries and a Probe from the parameter interface; each probe runs
// as a separate test with a fresh engine and world.
class GroundProbe : public Queries, public ::testing::WithParamInterface<Probe> {};

TEST_P(GroundProbe, HitsTheGroundWithinRangeAndMissesBeyond) {
  // Centred at -0.5 with height 1, the track has its top at y 0, so the height of the ray origin
  // is also the expected distance.
  staticBox("track", {0, -0.5f, 0}, {20, 1, 20}).setTag("Ground");
  const Probe p = GetParam();
  const auto hit = world.raycast({0, p.height, 0}, {0, -1, 0}, p.length);
  ASSERT_EQ(hit.has_value(), p.hits);
  // An expected miss ends here, as there is no hit to read.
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
  // Added out of distance order, so an answer in order of creation would fail.
  staticBox("far", {0, 0, 30}, {2, 2, 2});
  staticBox("near", {0, 0, 10}, {2, 2, 2});
  staticBox("middle", {0, 0, 20}, {2, 2, 2});
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->sceneObject().name(), "near");
  // The near box is centred at 10 with half size 1, so its face is at 9.
  EXPECT_NEAR(hit->distance, 9, 1e-3f);
  // With a reach of 25 the middle box's face at 19 is met and the far one's at 29 is not.
  const auto all = world.raycastAll({0, 0, 0}, {0, 0, 1}, 25);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->sceneObject().name(), "near");
  EXPECT_EQ(all[1].collider->sceneObject().name(), "middle");
}

TEST_F(Queries, ARayIgnoresTheColliderItStartsIn) {
  staticBox("track", {0, -0.5f, 0}, {20, 1, 20}).setTag("Ground");
  // The ray starts at this sphere's centre and would have to leave through its surface, yet the
  // track below must be the answer.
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
  // The coin keeps layer 0 and is a trigger, while the wall is solid on layer 8, so mask and
  // trigger flag can each remove the nearer coin.
  staticBox("wall", {0, 0, 10}, {2, 2, 2}).setLayer(8);
  const Filter f = GetParam();
  const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, f.mask, f.triggers);
  EXPECT_EQ(hit ? hit->collider->sceneObject().name() : std::string(), f.expected);
}

// In the fourth case nothing is left: the coin is dropped as a trigger and the wall by the mask.
// In the third and fifth the mask alone removes the coin, although triggers may be hit.
INSTANTIATE_TEST_SUITE_P(Cases, Filters,
                         ::testing::Values(Filter{kAllLayers, TriggerQuery::Collide, "coin"},
                                           Filter{kAllLayers, TriggerQuery::Ignore, "wall"},
                                           Filter{layerBit(8), TriggerQuery::Collide, "wall"},
                                           Filter{layerBit(0), TriggerQuery::Ignore, ""},
                                           Filter{~layerBit(0), TriggerQuery::Collide, "wall"}));

TEST_F(Queries, OverlapSphereFindsWhatItTouchesOnTheChosenLayers) {
  // This box spans x from 2 to 4, so a radius of 2.5 reaches it and 1.5 does not. The same holds
  // for the second box on the other side. The third begins at z 8, out of reach, and the ball's
  // lowest point is at 1.9.
  staticBox("a", {3, 0, 0}, {2, 2, 2});
  staticBox("b", {-3, 0, 0}, {2, 2, 2}).setLayer(4);
  staticBox("c", {0, 0, 9}, {2, 2, 2});
  ball("d", {0, 2.4f, 0});
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->sceneObject().name());
    return out;
  };
  // The comparison is of whole lists, so the order of the colliders counts too.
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
  // The button lies straight ahead of the camera, so the middle of the screen picks it, while the
  // corner passes beside its 4 by 4 face.
  const Vec2 centre{engine.screen().width() / 2.0f, engine.screen().height() / 2.0f};
  EXPECT_EQ(world.pick(centre), &button);
  EXPECT_EQ(world.pick({0, 0}), nullptr);
  // The tap is scripted first and the frame run after it; the count is read once that frame has
  // handled the input.
  engine.input().script().tap(centre);
  engine.step();
  EXPECT_EQ(tapped.taps, 1);
}

TEST_F(Queries, BadRaysAreRefused) {
  staticBox("wall", {0, 0, 10}, {2, 2, 2});
  // A zero direction, a negative length and a negative radius each give an empty result. The wall
  // is placed where the last two queries would find it with a valid length or radius, so emptiness
  // comes from the bad value.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(world.overlapSphere({0, 0, 10}, -1).size());
}

// The layer's own walk of the broadphase against Bullet's ray test: a world of each, built
// alike, must answer every ray with the same collider, point, normal and distance, to the
// last bit.
struct RayWorld {
  // Declared before the world, which is constructed from it and must be destroyed first.
  Engine engine;
  PhysicsWorld world;

  explicit RayWorld(bool ownWalk) : world(engine, settings(ownWalk)) {
    box("ground", {0, -0.5f, 20}, {20, 1, 60}).setTag("Ground");
    // Two crates whose tops lie at the same height: rays down onto both meet them at the
    // same distance.
    box("crateA", {5, 1, 0}, {2, 2, 2});
    box("crateB", {5, 1, 1}, {2, 2, 2});
    // Turned 30 degrees about z, so a ray straight down meets a sloping face and the normals
    // compared are not along an axis.
    box("wedge", {-5, 1, 4}, {3, 1, 3}).transform().setEulerAngles({0, 0, 30});
    box("wall", {0, 2, 50}, {20, 4, 1}).setLayer(8);
    box("coin", {0, 1, 6}, {1, 1, 0.2f}, true);
    box("water", {0, -2, 30}, {20, 6, 10}, true);
    SceneObject& ramp = object("ramp", {0, 0, 20});
    // Stretching x by 1.5 takes the mesh's half width from 4 to 6, so the ray down at x 5 meets it
    // only if the scale is applied.
    ramp.transform().setLocalScale({1.5f, 1, 1});
    ramp.addComponent<MeshCollider>(std::vector<Vec3>{{-4, 0, -4}, {4, 0, -4}, {4, 3, 4}, {-4, 3, 4}, {0, 5, 0}},
                                    std::vector<std::uint32_t>{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4});
    // A cart: a kinematic body whose colliders are children of one compound, of two layers.
    SceneObject& cart = object("cart", {-5, 1, 12});
    auto& body = cart.addComponent<Rigidbody>();
    body.setIsKinematic(true);
    // Positions are in world space even under a parent, which is why the bed repeats the cart's
    // own coordinates.
    box("cartBed", {-5, 1, 12}, {3, 0.5f, 4}, false, &cart.transform());
    box("cartLoad", {-5, 2, 13}, {1, 1, 1}, false, &cart.transform()).setLayer(8);
    SceneObject& runner = object("runner", {0, 1, 0});
    runner.addComponent<SphereCollider>(0.5f);
    // Without gravity the runner stays at y 1, spanning 0.5 to 1.5, where the rays below expect
    // it.
    runner.addComponent<Rigidbody>().setUseGravity(false);
    // Both worlds run the same number of frames, so their rays are answered from the same state.
    for (int i = 0; i < 3; ++i) engine.step();
  }

  // Static because the constructor calls it in its initialiser list, before the world exists.
  static PhysicsSettings settings(bool ownWalk) {
    PhysicsSettings s;
    s.ownRayWalk = ownWalk;
    return s;
  }
  SceneObject& object(const std::string& name, Vec3 at, Transform* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.transform().setPosition(at);
    return o;
  }
  SceneObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false, Transform* parent = nullptr) {
    SceneObject& o = object(name, at, parent);
    o.addComponent<BoxCollider>(size).setIsTrigger(trigger);
    return o;
  }
};

// Floats are written as their bit patterns, so a difference in the last bit changes the text. Even
// 0 and -0 differ here, though they compare equal as floats.
std::string describe(const RaycastHit& h) {
  auto bits = [](Vec3 v) {
    return std::to_string(std::bit_cast<std::uint32_t>(v.x)) + "," + std::to_string(std::bit_cast<std::uint32_t>(v.y)) +
           "," + std::to_string(std::bit_cast<std::uint32_t>(v.z));
  };
  return h.collider->sceneObject().name() + " at " + bits(h.point) + " facing " + bits(h.normal) + " after " +
         std::to_string(std::bit_cast<std::uint32_t>(h.distance));
}

std::string describe(const std::optional<RaycastHit>& h) { return h ? describe(*h) : "nothing"; }

// Hits are joined in the order given, so two lists with the same hits in another order do not
// match.
std::string describe(const std::vector<RaycastHit>& hits) {
  std::string out;
  for (const RaycastHit& h : hits) out += describe(h) + "; ";
  return out;
}

struct WalkedRay {
  // Printed when a case fails and also used to build the test's name.
  const char* what;
  Vec3 origin;
  Vec3 direction;
  float length;
  LayerMask mask;
  TriggerQuery triggers;
  const char* expected;  // the collider hit, empty for none
};

// GoogleTest finds this overload by argument type and prints the description instead of the
// struct's raw bytes.
void PrintTo(const WalkedRay& r, std::ostream* os) { *os << r.what; }

// Both worlds are built anew for each test, by the same constructor in the same order, which
// matters where equal distances are settled by order of entry.
class BothRayTests : public ::testing::Test {
 protected:
  RayWorld own{true};
  RayWorld bullets{false};
};

class OwnRayWalk : public BothRayTests, public ::testing::WithParamInterface<WalkedRay> {};

TEST_P(OwnRayWalk, MeetsWhatBulletsRayTestMeets) {
  const WalkedRay r = GetParam();
  const auto mine = own.world.raycast(r.origin, r.direction, r.length, r.mask, r.triggers);
  const auto theirs = bullets.world.raycast(r.origin, r.direction, r.length, r.mask, r.triggers);
  // The expected name is checked against the layer's own walk; the comparison that follows then
  // ties Bullet's answer to it as well.
  EXPECT_EQ(mine ? mine->collider->sceneObject().name() : std::string(), r.expected);
  EXPECT_EQ(describe(mine), describe(theirs));
  EXPECT_EQ(describe(own.world.raycastAll(r.origin, r.direction, r.length, r.mask, r.triggers)),
            describe(bullets.world.raycastAll(r.origin, r.direction, r.length, r.mask, r.triggers)));
}

constexpr float kFar = PhysicsWorld::kInfinity;
constexpr Vec3 kDown{0, -1, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnRayWalk,
    ::testing::Values(
        WalkedRay{"ground from inside the runner", {0, 1, 0}, kDown, 4, kAllLayers, TriggerQuery::Ignore, "ground"},
        WalkedRay{"runner from just above it", {0, 1.6f, 0}, kDown, 4, kAllLayers, TriggerQuery::Ignore, "runner"},
        WalkedRay{"ground from near the runner's skin",
                  {0.3f, 1.3f, 0},
                  kDown,
                  4,
                  kAllLayers,
                  TriggerQuery::Ignore,
                  "ground"},
        WalkedRay{"ground beyond reach", {0, 6, 0}, kDown, 4, kAllLayers, TriggerQuery::Ignore, ""},
        WalkedRay{"crate top", {5, 5, -0.5f}, kDown, 4, kAllLayers, TriggerQuery::Ignore, "crateA"},
        // Of two hits at one distance the crate that entered the world first is the hit,
        // though Bullet's tree offers the other one first.
        WalkedRay{"two crate tops at one distance", {5, 5, 0.5f}, kDown, 4, kAllLayers, TriggerQuery::Ignore, "crateA"},
        WalkedRay{"along the crates' shared face", {5, 5, 1}, kDown, 4, kAllLayers, TriggerQuery::Ignore, "crateB"},
        WalkedRay{"grazing a crate's outer face", {6, 5, 0}, kDown, 4, kAllLayers, TriggerQuery::Ignore, ""},
        WalkedRay{"turned box", {-5, 5, 4}, kDown, kFar, kAllLayers, TriggerQuery::Ignore, "wedge"},
        WalkedRay{"scaled mesh", {5, 9, 20}, kDown, kFar, kAllLayers, TriggerQuery::Ignore, "ramp"},
        WalkedRay{"mesh apex", {0, 9, 20}, kDown, kFar, kAllLayers, TriggerQuery::Ignore, "ramp"},
        WalkedRay{"mesh from the side", {-20, 2, 19}, {1, 0, 0}, kFar, kAllLayers, TriggerQuery::Ignore, "ramp"},
        WalkedRay{"compound child", {-5, 5, 11}, kDown, kFar, kAllLayers, TriggerQuery::Ignore, "cartBed"},
        WalkedRay{
            "compound child above another", {-5, 5, 13}, kDown, kFar, kAllLayers, TriggerQuery::Ignore, "cartLoad"},
        WalkedRay{"compound child of a masked layer",
                  {-5, 5, 13},
                  kDown,
                  kFar,
                  ~layerBit(8),
                  TriggerQuery::Ignore,
                  "cartBed"},
        WalkedRay{"trigger met", {0, 5, 6}, kDown, kFar, kAllLayers, TriggerQuery::Collide, "coin"},
        WalkedRay{"trigger passed through", {0, 5, 6}, kDown, kFar, kAllLayers, TriggerQuery::Ignore, "ground"},
        WalkedRay{"ray starting in a trigger", {0, 0.5f, 30}, kDown, kFar, kAllLayers, TriggerQuery::Collide, "ground"},
        WalkedRay{"wall on its layer", {0, 2, 30}, {0, 0, 1}, kFar, layerBit(8), TriggerQuery::Ignore, "wall"},
        WalkedRay{"wall masked off", {0, 2, 30}, {0, 0, 1}, kFar, layerBit(0), TriggerQuery::Ignore, ""},
        WalkedRay{"slanted through the scene",
                  {9, 8, -4},
                  {-0.4f, -0.3f, 1},
                  kFar,
                  kAllLayers,
                  TriggerQuery::Collide,
                  "ramp"},
        WalkedRay{"miss into the sky", {0, 1, 0}, {0.2f, 1, 0.1f}, kFar, kAllLayers, TriggerQuery::Collide, ""}),
    [](const ::testing::TestParamInfo<WalkedRay>& info) {
      // GoogleTest allows no spaces or punctuation in these names, so "crate top" becomes
      // "cratetop". Descriptions must still differ once the other characters are dropped.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(BothRayTests, AnswerEveryRayOfASweepOverTheSceneAsBulletDoes) {
  // The last direction is almost straight down, with a tiny z part, to try a component that is
  // close to zero but not equal to it.
  const Vec3 directions[] = {kDown, {0.3f, -1, 0.2f}, {0, 0, 1}, {-1, -0.5f, -1}, {0, -1, 1e-7f}};
  const LayerMask masks[] = {kAllLayers, layerBit(8), ~layerBit(8)};
  int hits = 0;
  // Nine x values, 25 z values, 3 heights, 5 directions, 3 masks, 2 trigger modes and 2 lengths
  // make 40,500 rays for each world.
  for (float x = -7; x <= 7; x += 1.75f)
    for (float z = -5; z <= 55; z += 2.5f)
      for (float y : {0.5f, 1.0f, 5.0f})
        for (const Vec3 d : directions)
          for (const LayerMask m : masks)
            for (const TriggerQuery t : {TriggerQuery::Collide, TriggerQuery::Ignore})
              for (const float length : {4.0f, kFar}) {
                const auto mine = own.world.raycast({x, y, z}, d, length, m, t);
                // The first mismatch ends the sweep and names the ray's origin, so one fault does
                // not print thousands of failures.
                ASSERT_EQ(describe(mine), describe(bullets.world.raycast({x, y, z}, d, length, m, t)))
                    << "from " << x << " " << y << " " << z;
                hits += mine.has_value();
              }
  // Two worlds that miss everything would also agree, so a good number of real hits is required.
  EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace velmora::testing
