// The physics demo scenes: the selection screen, the black hole with its planets, the
// launcher with a brick wall to aim at, and the pool of water with things afloat.
#include "content/DemoSceneParts.h"
#include "core/SceneFlow.h"
#include "core/decoration/CookieCycler.h"
#include "core/decoration/OrbitCamera.h"
#include "core/decoration/TimedParticles.h"
#include "demos/BuoyancyFluid.h"
#include "demos/BuoyancyObject.h"
#include "demos/DestroyProjectile.h"
#include "demos/GravityGUI.h"
#include "demos/PlanetDestruction.h"
#include "demos/PlanetaryGravity.h"
#include "demos/ProjectileController.h"
#include "demos/ProjectileInfo.h"
#include "demos/SelectionScript.h"
#include "demos/TouchAndDrag.h"
#include "demos/WallCreator.h"
#include "demos/WaterSurfaceSimulation.h"
#include "platform/app/App.h"
#include "platform/engine/present/Light.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <array>
#include <string>

namespace demoscene {

namespace {

using velmora::Vec3;

// World gravity for the projectile and buoyancy scenes, which each set it themselves. The gravity
// scene leaves the world's value alone and exempts its planets from it instead.
constexpr Vec3 kEarthGravity{0, -9.81f, 0};

// ---- gravity ----------------------------------------------------------------------------

constexpr float kBlackHoleRadius = 1.5f;
constexpr float kBlackHoleMass = 40;
// Wider than the ring of planets: the farthest start, (-6, -3, -28), is sqrt(36 + 9 + 784), about
// 28.8, from the origin.
constexpr float kBlackHoleRange = 40;
// The camera circles the black hole; sparks fly off it now and then.
constexpr float kOrbitDistance = 54;
constexpr float kOrbitHeight = 30;
// A full circle takes 360 / 6 = 60 seconds.
constexpr float kOrbitDegreesPerSecond = 6;
constexpr float kSparksEvery = 4;
constexpr float kSparksFor = 1;
struct Planet {
  Vec3 at;
  Vec3 drift;  // a sideways start, so that they swing round before they fall in
};
// The first planet, for example, starts 12 out along x and drifts at 1.5 along z, square to its
// line to the centre. The position in this list also gives the planet its number in the scene.
constexpr std::array<Planet, 8> kPlanets{{{{12, 0, 0}, {0, 0, 1.5f}},
                                          {{-14, 1, 3}, {0, 0, -1.2f}},
                                          {{0, -2, 16}, {-1.4f, 0, 0}},
                                          {{3, 2, -18}, {1, 0, 0}},
                                          {{20, -1, 10}, {-0.8f, 0, 0.8f}},
                                          {{-22, 0, -8}, {0.6f, 0, 1}},
                                          {{7, 3, 25}, {0, 0.5f, -1}},
                                          {{-6, -3, -28}, {1.1f, 0, 0}}}};

// The camera, the sparks and the gravity panel all depend on the black hole, so it is created
// early and the others are tied to it by pointer or as a child. The planets get no pointer to it;
// they only receive a body, a starting drift and their PlanetDestruction component.
void buildGravityScene(velmora::App& app) {
  velmora::Engine& e = app.engine();
  velmora::SceneObject& view = camera(e, {0, kOrbitHeight, -kOrbitDistance}, {0, 0, 0});

  // Named through PlanetDestruction's own constant, so that the scene and the planets' component
  // cannot drift apart on the name.
  velmora::SceneObject& hole = e.createObject(PlanetDestruction::kBlackHole);
  auto& orbit = view.addComponent<OrbitCamera>();
  orbit.target = &hole.transform();
  orbit.distance = kOrbitDistance;
  orbit.height = kOrbitHeight;
  orbit.degreesPerSecond = kOrbitDegreesPerSecond;
  velmora::SceneObject& sparks = e.createObject("AccretionSparks", &hole.transform());
  sparks.addComponent<velmora::ParticleSystem>();
  auto& bursts = sparks.addComponent<TimedParticles>();
  bursts.interval = kSparksEvery;
  bursts.burst = kSparksFor;
  hole.addComponent<velmora::SphereCollider>(kBlackHoleRadius);
  // Kinematic, so that neither forces nor planets running into it push the hole away from the
  // centre of the camera's circle.
  hole.addComponent<velmora::Rigidbody>().setIsKinematic(true);
  hole.addComponent<velmora::Renderer>(*e.resources().material("Blackhole"));
  auto& gravity = hole.addComponent<PlanetaryGravity>();
  gravity.Mass = kBlackHoleMass;
  gravity.RangeOfGravity = kBlackHoleRange;

  int n = 0;
  for (const Planet& p : kPlanets) {
    // The counter goes up before it is used, so the names run from Planet1 to Planet8.
    velmora::SceneObject& planet = e.createObject("Planet" + std::to_string(++n));
    planet.transform().setPosition(p.at);
    planet.addComponent<velmora::SphereCollider>(0.5f);
    auto& body = planet.addComponent<velmora::Rigidbody>();
    // Without this the world's downward gravity would drag the planets out of their paths around
    // the hole.
    body.setUseGravity(false);
    body.setVelocity(p.drift);
    planet.addComponent<velmora::Renderer>(*e.resources().material("Planet"));
    planet.addComponent<PlanetDestruction>();
  }

  e.createObject("GravityGUI").addComponent<GravityGUI>().BlackHoleGravity = &gravity;
}

// ---- projectile ---------------------------------------------------------------------------

constexpr Vec3 kLauncherAt{0, 0.5f, 0};
constexpr float kProjectileRadius = 0.5f;
// The two other sides come from WallCreator's constant, so the collider keeps the size the wall is
// laid out with; change it there, not here.
constexpr Vec3 kBrickSize{2.5f, WallCreator::kBrickSize, WallCreator::kBrickSize};  // thin across, along forward
constexpr float kBrickMass = 5;
// Half a brick up puts the underside of the bottom row at y = 0, the height given to the ground.
constexpr Vec3 kWallStart{-20, WallCreator::kBrickSize / 2, 120};
// A yaw of 90 degrees turns the brick's forward side to the world's x and its thin 2.5 side to the
// world's z, the line from the launcher to the wall.
constexpr Vec3 kWallFacing{0, 90, 0};  // laid along +x, facing the launcher
constexpr int kWallColumns = 7;
constexpr int kWallRows = 3;

// Template for one shot. It sets no position or velocity, which leaves both to whoever
// instantiates it.
velmora::SceneObject& buildProjectile(velmora::Engine& e) {
  velmora::SceneObject& shot = e.createObject("Projectile");
  shot.addComponent<velmora::SphereCollider>(kProjectileRadius);
  // A shot is 1 across and a brick 2.5 thick, so one moving more than 3.5 units in a step could be
  // in front of the brick at one step and behind it at the next; continuous detection catches the
  // hit in between.
  shot.addComponent<velmora::Rigidbody>().setCollisionDetectionMode(velmora::CollisionDetectionMode::Continuous);
  shot.addComponent<velmora::Renderer>(*e.resources().material("Projectile"));
  shot.addComponent<DestroyProjectile>();
  shot.addComponent<ProjectileInfo>();
  return shot;
}

// Template for a brick, named by the same constant it is registered under. Each brick made from it
// carries a WallCreator, but the wall's row and column counts are set only on the one that
// buildProjectileScene places.
velmora::SceneObject& buildBrick(velmora::Engine& e) {
  velmora::SceneObject& brick = e.createObject(WallCreator::kMainBrick);
  brick.addComponent<velmora::BoxCollider>(kBrickSize);
  brick.addComponent<velmora::Rigidbody>().setMass(kBrickMass);
  brick.addComponent<velmora::Renderer>(*e.resources().material("Brick"));
  brick.addComponent<WallCreator>();
  return brick;
}

// Relies on the brick template being registered already, since the wall's first brick is
// instantiated by name.
void buildProjectileScene(velmora::App& app) {
  velmora::Engine& e = app.engine();
  // Gravity belongs to the physics world and not to the scene, and the game scene runs with a far
  // stronger one, so it is set on each build.
  app.physics().setGravity(kEarthGravity);
  camera(e, {0, 60, -70}, {0, 0, 90});
  ground(e, "Ground", 0, {0, 0, 100}, {600, 1, 600});
  velmora::SceneObject& launcher = e.createObject("Launcher");
  launcher.transform().setPosition(kLauncherAt);
  launcher.addComponent<ProjectileController>();

  velmora::SceneObject* brick = e.resources().instantiate(e, WallCreator::kMainBrick);
  brick->transform().setPosition(kWallStart);
  brick->transform().setEulerAngles(kWallFacing);
  // Found here because buildBrick puts the component on the template; taking it off there would
  // break this scene.
  auto* wall = brick->getComponent<WallCreator>();
  wall->LengthTimes = kWallColumns;
  wall->HeightTimes = kWallRows;
}

// ---- buoyancy -------------------------------------------------------------------------------

constexpr Vec3 kPoolSize{40, 10, 40};
// A spot over the pool casts rippling caustics.
constexpr Vec3 kCausticsAt{0, 20, 0};
constexpr int kCausticFrames = 8;
// The name serves as both object name and material name. Mass is given apart from scale, so
// resizing a floater changes how well it floats: Crate1 has a volume of 2 x 2 x 2 = 8 for a mass
// of 3, about 0.38 per unit, while the Anvil packs 6 into a volume of 1.
struct Floater {
  const char* name;
  Vec3 at;
  Vec3 scale;
  float mass;
};
// Lighter than the water they push aside, all but the last, which sinks.
constexpr std::array<Floater, 6> kFloaters{{{"Crate1", {-6, 4, 0}, {2, 2, 2}, 3},
                                            {"Crate2", {0, 6, 3}, {1.5f, 1.5f, 1.5f}, 1.5f},
                                            {"Crate3", {6, 5, -2}, {2, 1, 3}, 2},
                                            {"Plank", {-3, 8, -6}, {4, 0.4f, 1}, 0.5f},
                                            {"Barrel", {4, 9, 6}, {1.2f, 2, 1.2f}, 1.8f},
                                            {"Anvil", {-8, 7, 7}, {1, 1, 1}, 6}}};

// The pool's measures all follow from kPoolSize, with the water's surface at y = 0. The floaters
// start 4 to 9 above it and drop in.
void buildBuoyancyScene(velmora::App& app) {
  velmora::Engine& e = app.engine();
  app.physics().setGravity(kEarthGravity);
  camera(e, {0, 14, -28}, {0, 0, 0}).addComponent<TouchAndDrag>();
  // The floor lies at the water's bottom, y = -10, and reaches 10 past the pool on every side.
  ground(e, "PoolFloor", -kPoolSize.y, {0, 0, 0}, {kPoolSize.x + 20, 1, kPoolSize.z + 20});

  velmora::SceneObject& water = e.createObject("Water");
  water.setTag(BuoyancyFluid::kTag);
  // The box is centred on its object, so lowering it by half its depth makes the water span y =
  // -10 to 0.
  water.transform().setPosition({0, -kPoolSize.y / 2, 0});
  water.addComponent<velmora::BoxCollider>(kPoolSize);
  water.addComponent<BuoyancyFluid>();
  velmora::SceneObject& surface = e.createObject("WaterSurface", &water.transform());
  // Half the depth up from the water's centre is -5 + 5 = 0, the top of the volume. The water is
  // sized by its collider and not by its scale, so this offset is not stretched.
  surface.transform().setLocalPosition({0, kPoolSize.y / 2, 0});
  surface.addComponent<velmora::Renderer>(*e.resources().material("WaterSurface"));
  surface.addComponent<WaterSurfaceSimulation>();
  velmora::SceneObject& caustics = e.createObject("Caustics");
  caustics.transform().setPosition(kCausticsAt);
  caustics.transform().lookAt({0, 0, 0});
  auto& spot = caustics.addComponent<velmora::Light>();
  spot.type = velmora::Light::Type::Spot;
  spot.spotAngle = 60;
  // From 20 above the surface the pool's floor is 30 away straight down, within the light's reach.
  spot.range = 40;
  auto& ripples = caustics.addComponent<CookieCycler>();
  // Frame names count from 1, Caustic1 to Caustic8, and are added in the order of their numbers.
  for (int i = 1; i <= kCausticFrames; ++i)
    ripples.cookies.push_back(e.resources().texture("Caustic" + std::to_string(i)));

  // One cube is made for all the floaters; each one's own scale turns it into a crate, a plank or
  // a barrel.
  const Mesh cube = unitCube();
  for (const Floater& f : kFloaters) {
    velmora::SceneObject& o = e.createObject(f.name);
    o.transform().setPosition(f.at);
    o.transform().setLocalScale(f.scale);
    o.addComponent<velmora::MeshCollider>(cube.vertices, cube.indices, true);
    o.addComponent<velmora::Rigidbody>().setMass(f.mass);
    o.addComponent<velmora::Renderer>(*e.resources().material(f.name));
    o.addComponent<BuoyancyObject>();
  }
}

}  // namespace

// Registers the two templates and the four scenes. The templates come first so that they are there
// before a scene can ask for them by name.
void registerPhysicsDemos(velmora::App& app) {
  velmora::SceneManager& scenes = app.engine().scenes();
  app.engine().resources().registerTemplate("Projectile", buildProjectile);
  app.engine().resources().registerTemplate(WallCreator::kMainBrick, buildBrick);
  scenes.registerScene(std::string(SceneNames::DemoSelection), [](velmora::Engine& e) {
    camera(e, {0, 0, -10}, {0, 0, 0});
    e.createObject("DemoSelection").addComponent<SelectionScript>();
  });
  // This and the next two builders need the app for more than the engine passed in, so they
  // capture it by reference; the app must outlive the registrations.
  scenes.registerScene(std::string(SceneNames::GravityTestScene), [&app](velmora::Engine&) { buildGravityScene(app); });
  scenes.registerScene(std::string(SceneNames::ProjectileDemo),
                       [&app](velmora::Engine&) { buildProjectileScene(app); });
  scenes.registerScene(std::string(SceneNames::BuoyancyDemo), [&app](velmora::Engine&) { buildBuoyancyScene(app); });
}

}  // namespace demoscene
