/*
 * Tests floating bodies in a simulated pool, with the water surface and the dragging hand that go
 * with them. Pool builds the water, floor and camera, and crate() adds bodies that note the
 * water's level and change their drag on entering, are lifted while below that level, and rest
 * while the camera cannot see them. Some tests let the simulation run, others set the fluid state
 * by hand to measure one physics step. Camera direction matters throughout, since a crate out of
 * view stops moving.
 */
#include "DemoWorld.h"
#include "demos/BuoyancyFluid.h"
#include "demos/BuoyancyObject.h"
#include "demos/TouchAndDrag.h"
#include "demos/WaterSurfaceSimulation.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmora::Vec3;

constexpr float kG = 9.81f;

// A unit cube as a closed mesh, faces turned outwards.
const std::vector<Vec3> kCubeVertices = [] {
  std::vector<Vec3> v;
  // The three bits of i choose the sides of x, y and z: 5 is binary 101 and gives (0.5, -0.5,
  // 0.5).
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  return v;
}();
const std::vector<std::uint32_t> kCubeIndices{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2,
                                              1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3};

// A pool whose water (tagged "Fluid") fills y from -10 to 0, a camera that sees it, and
// crates to drop in.
struct Pool : demotest::DemoWorld {
  velmora::SceneObject& water = object("Water", {0, -5, 0});
  BuoyancyFluid& fluid = water.addComponent<BuoyancyFluid>();
  Pool() {
    app.physics().setGravity({0, -kG, 0});
    water.setTag(BuoyancyFluid::kTag);
    // Ten high around y -5, so the surface is at y 0; tests expect exactly that as LevelOfWater.
    water.addComponent<velmora::BoxCollider>(Vec3{40, 10, 40});
    // One high around -10.5, so its top closes the pool at y -10 and sunken things come to rest
    // there.
    object("Floor", {0, -10.5f, 0}).addComponent<velmora::BoxCollider>(Vec3{60, 1, 60});
    camera({0, 10, -40}, {0, 0, 0});
  }
  BuoyancyObject& crate(const std::string& name, Vec3 at, Vec3 scale, float mass, float drag = 0) {
    velmora::SceneObject& o = object(name, at);
    o.transform().setLocalScale(scale);
    o.addComponent<velmora::MeshCollider>(kCubeVertices, kCubeIndices, true);
    auto& body = o.addComponent<velmora::Rigidbody>();
    body.setMass(mass);
    body.setDrag(drag);
    // Added last, when the collider and the body it switches on and off are already on the object.
    return o.addComponent<BuoyancyObject>();
  }
  static velmora::Rigidbody& body(BuoyancyObject& b) { return *b.sceneObject().getComponent<velmora::Rigidbody>(); }
};

TEST(Buoyancy, TheVolumeIsTheMeshsTimesTheScale) {
  EXPECT_FLOAT_EQ(BuoyancyObject::meshVolume(kCubeVertices, kCubeIndices), 1);
  // Turned inside out, or moved off the origin, it is the same volume.
  std::vector<std::uint32_t> flipped = kCubeIndices;
  // Swapping two corners turns each triangle round, which flips the sign of a volume summed over
  // the faces; the result must still be positive.
  for (size_t i = 0; i < flipped.size(); i += 3) std::swap(flipped[i + 1], flipped[i + 2]);
  EXPECT_FLOAT_EQ(BuoyancyObject::meshVolume(kCubeVertices, flipped), 1);
  std::vector<Vec3> moved = kCubeVertices;
  for (Vec3& v : moved) v += Vec3{3, -2, 7};
  // Looser than the checks above, because off the origin larger terms have to cancel out and leave
  // rounding errors.
  EXPECT_NEAR(BuoyancyObject::meshVolume(moved, kCubeIndices), 1, 1e-4f);
  Pool p;
  BuoyancyObject& c = p.crate("crate", {0, 5, 0}, {2, 1, 3}, 1);
  p.e.step();
  // The unit cube scaled by 2 x 1 x 3; the values are read after a step.
  EXPECT_FLOAT_EQ(c.volume, 6);
  EXPECT_FLOAT_EQ(c.LocalScaleMultiplier, 6);
}

TEST(Buoyancy, TheLiftFollowsMassDensityAndVolume) {
  // -2 g m (rho V) / (m + rho V)
  EXPECT_NEAR(BuoyancyObject::lift({0, -kG, 0}, 3, 1, 8).y, 2 * kG * 3 * 8 / 11, 1e-4f);
  // Here rho V is 2, so the lift is 2 x 9.81 x 1 x 2 / 3 = 13.08, pointing up against gravity.
  EXPECT_NEAR(BuoyancyObject::lift({0, -kG, 0}, 1, 2, 1).y, 2 * kG * 1 * 2 / 3, 1e-4f);
  // Mass and displaced mass both 0 would divide 0 by 0; no lift is the answer then.
  EXPECT_EQ(BuoyancyObject::lift({0, -kG, 0}, 0, 0, 0), (Vec3{0, 0, 0}));
}

struct DragCase {
  const char* name;
  float dragOutside;
  float dragInside;
};

class FluidDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(FluidDrag, ChangesEnteringAndLeavingTheFluid) {
  const DragCase& c = GetParam();
  Pool p;
  BuoyancyObject& b = p.crate("crate", {0, 3, 0}, {1, 1, 1}, 0.5f, c.dragOutside);
  velmora::Rigidbody& body = Pool::body(b);
  // Lets the crate fall until it touches the water, with a limit so that a miss ends in the
  // assertion and not in an endless loop.
  for (int i = 0; i < 200 && !b.isFluid; ++i) p.e.step();
  ASSERT_TRUE(b.isFluid);
  EXPECT_FLOAT_EQ(body.drag(), c.dragInside);
  // The body's default angular drag of 0.05 doubles in both cases.
  EXPECT_FLOAT_EQ(body.angularDrag(), 0.05f * 2);
  EXPECT_FLOAT_EQ(b.LevelOfWater.y, 0) << "the water's top, where it came in";
  // Lifted out of the water by hand.
  body.setIsKinematic(true);
  body.transform().setPosition({0, 5, 0});
  // Leaving is noticed by physics, so a physics step has to pass before the state is read.
  p.toNextPhysicsStep();
  p.e.step();
  EXPECT_FALSE(b.isFluid);
  EXPECT_FLOAT_EQ(body.drag(), c.dragOutside);
  EXPECT_FLOAT_EQ(body.angularDrag(), 0.05f);
}

// Without drag of its own a body gets a least value first, 0.1 x 2 = 0.2, since doubling 0 would
// change nothing; 0.5 simply doubles to 1.
INSTANTIATE_TEST_SUITE_P(Cases, FluidDrag,
                         ::testing::Values(DragCase{"NoDragTakesTheLeast", 0, 0.1f * 2},
                                           DragCase{"DragIsMultiplied", 0.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Buoyancy, OnlyWhatIsBelowTheLevelIsLifted) {
  Pool p;
  BuoyancyObject& b = p.crate("crate", {0, 3, 0}, {1, 1, 1}, 0.5f);
  velmora::Rigidbody& body = Pool::body(b);
  p.e.step();
  ASSERT_TRUE(b.physicsOn());
  // Set by hand while the crate hangs in the air near y 3, so the level alone decides whether it
  // is lifted.
  b.isFluid = true;
  b.LevelOfWater = {0, 2, 0};
  body.setVelocity({0, 0, 0});
  p.toNextPhysicsStep();
  EXPECT_NEAR(body.velocity().y, -kG * 0.02f, 1e-4f) << "above the level only gravity";
  b.LevelOfWater = {0, 4, 0};
  // Cleared again, so the velocity measured next is the gain of a single step of 0.02 s.
  body.setVelocity({0, 0, 0});
  p.toNextPhysicsStep();
  const float lift = 2 * kG * 0.5f * 1 / 1.5f;
  // The lift is 6.54, which on a mass of 0.5 is 13.08 upwards; less 9.81 that leaves 3.27, or
  // about 0.065 after the step.
  EXPECT_NEAR(body.velocity().y, (lift / 0.5f - kG) * 0.02f, 1e-3f);
}

TEST(Buoyancy, LightThingsFloatAndHeavyOnesSink) {
  Pool p;
  // By the lift formula a body rises when rho V exceeds its mass. The cork has 8 against 3, the
  // anvil 1 against 6.
  BuoyancyObject& cork = p.crate("cork", {-5, 4, 0}, {2, 2, 2}, 3);
  BuoyancyObject& anvil = p.crate("anvil", {5, 4, 0}, {1, 1, 1}, 6);
  p.e.runFor(20);
  EXPECT_GT(cork.transform().position().y, -2.0f);
  EXPECT_LT(cork.transform().position().y, 1.5f);
  // Resting on the floor its centre is near -9.5, half its height above y -10.
  EXPECT_LT(anvil.transform().position().y, -9.0f);
}

TEST(Buoyancy, PhysicsRestsOutOfSightAndComesBackWithItsVelocity) {
  Pool p;
  BuoyancyObject& b = p.crate("crate", {0, 30, -80}, {1, 1, 1}, 1);  // behind the camera
  velmora::Rigidbody& body = Pool::body(b);
  p.e.runFor(1);
  EXPECT_FALSE(b.physicsOn());
  EXPECT_TRUE(body.isKinematic());
  EXPECT_FALSE(b.sceneObject().getComponent<velmora::Collider>()->enabled());
  // A whole second has passed without it falling, so resting really holds it in place.
  EXPECT_EQ(body.transform().position(), (Vec3{0, 30, -80}));
  p.e.mainCamera()->transform().lookAt({0, 30, -80});
  p.e.step();
  EXPECT_TRUE(b.physicsOn());
  EXPECT_FALSE(body.isKinematic());
  // Checked right after waking: the velocity is handed back whole, before gravity has changed it.
  EXPECT_EQ(body.velocity(), (Vec3{0, 1, 0})) << "the start velocity it was given";
  // Without the setting it is always on.
  Pool q;
  BuoyancyObject& always = q.crate("crate", {0, 30, -80}, {1, 1, 1}, 1);
  // Set before the first step, so the crate never gets the chance to rest.
  always.DeactiveUponInvisibiltiy = false;
  q.e.runFor(0.5);
  EXPECT_TRUE(always.physicsOn());
}

TEST(Buoyancy, RestingOutOfSightInTheWaterDoesNotCompoundTheDrag) {
  Pool p;
  BuoyancyObject& b = p.crate("crate", {0, 1, 0}, {1, 1, 1}, 0.5f, 0.5f);
  for (int i = 0; i < 200 && !b.isFluid; ++i) p.e.step();
  ASSERT_TRUE(b.isFluid);
  velmora::Transform& eye = p.e.mainCamera()->transform();
  // The crate is in the water when it goes out of view, and coming back must not count as a second
  // entry on top of the first.
  eye.lookAt({0, 10, -80});  // away
  p.e.runFor(0.3);
  ASSERT_FALSE(b.physicsOn());
  eye.lookAt({0, 0, 0});
  p.e.runFor(0.3);
  ASSERT_TRUE(b.physicsOn());
  // Its own 0.5 doubled once; doubling again on waking would give 2.
  EXPECT_FLOAT_EQ(Pool::body(b).drag(), 1);
  EXPECT_FLOAT_EQ(b.LevelOfWater.y, 0);
}

TEST(Buoyancy, TheWaterSurfaceDrifts) {
  Pool p;
  velmora::SceneObject& surface = p.object("surface", {0, 0, 0});
  auto& look = surface.addComponent<velmora::Renderer>();
  auto& sim = surface.addComponent<WaterSurfaceSimulation>();
  sim.Speed = 2;
  sim.Y = false;
  // A step of its own before the measured second. It adds a little drift, which the tolerances
  // allow for.
  p.e.step();
  p.e.runFor(1);
  const velmora::Vec2 main = look.textureOffset(WaterSurfaceSimulation::kMainTexture);
  const velmora::Vec2 detail = look.textureOffset(WaterSurfaceSimulation::kDetailTexture);
  EXPECT_NEAR(main.x, 2, 0.1f);
  // The detail texture moves the other way at half the speed.
  EXPECT_NEAR(detail.x, -1, 0.05f);
  // With Y off both textures keep their vertical offset at 0.
  EXPECT_FLOAT_EQ(main.y, 0);
  EXPECT_FLOAT_EQ(detail.y, 0);
}

TEST(Buoyancy, TheHandDragsWhatMovesAndLetsItGo) {
  Pool p;
  auto& hand = p.e.mainCamera()->sceneObject().addComponent<TouchAndDrag>();
  BuoyancyObject& b = p.crate("crate", {0, 2, 0}, {1, 1, 1}, 0.5f);
  velmora::Rigidbody& body = Pool::body(b);
  // A freeze of its own, so that the end of the drag can be told apart from clearing all
  // constraints.
  body.setConstraints(velmora::kFreezeRotationX);
  p.e.step();
  p.e.step();
  p.e.input().script().press(p.onScreen(body.transform().position()));
  p.e.step();
  ASSERT_EQ(hand.selected.get(), &body);
  // While held, everything is frozen for physics and the hand alone moves it.
  EXPECT_EQ(body.constraints(), velmora::kFreezeAll);
  const velmora::Vec3 at = body.transform().position();
  p.e.input().script().move(p.onScreen({5, 2, 0}));
  p.e.runFor(0.5);
  EXPECT_GT(body.transform().position().x, at.x + 3) << "it follows the finger";
  // The drag keeps the distance from the camera, so the crate moves on a sphere around the eye,
  // not in a flat plane.
  EXPECT_NEAR(velmora::math::distance(body.transform().position(), p.e.mainCamera()->transform().position()),
              hand.distance, 1e-3f);
  p.e.input().script().release(p.onScreen({5, 2, 0}));
  p.e.step();
  EXPECT_EQ(hand.selected.get(), nullptr);
  EXPECT_EQ(body.constraints(), velmora::kFreezeRotationX) << "its own freezes come back";
  // The water and the floor are not picked up.
  p.e.input().script().tap(p.onScreen({15, -5, 0}));
  p.e.step();
  EXPECT_EQ(hand.selected.get(), nullptr);
  EXPECT_NE(p.e.gui().findDrawn(TouchAndDrag::kHint), nullptr);
}

}  // namespace
