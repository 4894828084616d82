/*
 * Assembles hazards, pickups, coins, track and scenery as child objects of a segment's transform.
 * The builders get a node and its look from object(), then add a tag, colliders and behaviour
 * components, and return the main object so that the caller can go on adjusting it. Shared helpers
 * keep related pieces alike: trigger() gives overlap boxes, kinematicBody() serves pieces that
 * look for overlaps themselves, and standingHazard() rests a box on the trigger floor. Nothing is
 * remembered between calls, so the arguments and the layout constants alone decide the result.
 */
#include "content/TrackPieces.h"

#include "content/RunLayout.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/Booster.h"
#include "run/CoinCheck.h"
#include "run/MovingObstacle.h"
#include "run/Obstacle.h"
#include "run/Rotate.h"
#include "run/RotateOld.h"
#include "run/coinsVisibleCheck.h"
#include "run/cointRotation.h"
#include "run/jumpingObject.h"
#include "run/pingPong2.h"
#include "run/pingPongMove.h"
#include "run/rotateKey.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace trackpieces {

using namespace runlayout;

namespace {

// Heights of the rider's centre above the running height along a jump, sampled every
// coin spacing at the start speed: the arc a jumping runner sweeps through.
constexpr float kArcLift[] = {0, 7.8f, 11.1f, 10.0f, 4.5f};
constexpr float kWalkerHalfSize = 3;
// Reaches past the outer lanes at x = 10 and -10, so the swing crosses all three.
constexpr float kLogSwing = 14;
constexpr float kAnimalX = 22;
constexpr float kWaterDepth = 3;
constexpr float kWindmillSpeed = 45;

// `size` is the full extent of the box, not half of it; callers halve the height themselves to
// find the centre.
velmora::BoxCollider& trigger(SceneObject& o, Vec3 size) {
  auto& box = o.addComponent<velmora::BoxCollider>(size);
  box.setIsTrigger(true);
  return box;
}

// Obstacles and pickups that look for overlaps of their own need a body for the physics
// world to report them; a kinematic one stays where the game puts it.
void kinematicBody(SceneObject& o) {
  auto& body = o.addComponent<velmora::Rigidbody>();
  body.setIsKinematic(true);
  body.setUseGravity(false);
}

// `local` is relative to the set, so a coin moves along when the set's transform is moved.
SceneObject& coin(Engine& e, Transform& set, Vec3 local) {
  SceneObject& c = object(e, Tags::Coin, set, local, "coin");
  c.setTag(Tags::Coin);
  // A sphere about the coin's own centre: the spin never moves it.
  c.addComponent<velmora::SphereCollider>(kCoinRadius).setIsTrigger(true);
  c.addComponent<cointRotation>();
  return c;
}

}  // namespace

// With no material the object gets no Renderer and is a bare node, as for waypoints and volumes. A
// material that is named must be known to the resources, because the lookup's result is
// dereferenced at once.
SceneObject& object(Engine& e, std::string_view name, Transform& parent, Vec3 local, std::string_view material) {
  SceneObject& o = e.createObject(std::string(name), &parent);
  o.transform().setLocalPosition(local);
  if (!material.empty()) o.addComponent<velmora::Renderer>(*e.resources().material(material));
  return o;
}

// Lanes out of range are clamped to the nearest one, so -1 reads as lane 0 and 5 as lane 2.
float laneX(int lane) { return kLanes[static_cast<size_t>(lane < 0 ? 0 : (lane > 2 ? 2 : lane))]; }

// The object stays at the parent's origin, so the corners can be given directly in segment
// coordinates. Only the two ends are sampled from groundY(), which makes the top a flat or evenly
// sloping quad; a bend between them needs separate pieces.
SceneObject& ground(Engine& e, Transform& parent, std::string_view name, float xMin, float xMax, float zStart,
                    float zEnd, std::string_view material) {
  SceneObject& g = object(e, name, parent, {0, 0, 0}, material);
  g.setTag(Tags::Ground);
  const float y0 = groundY(zStart);
  const float y1 = groundY(zEnd);
  std::vector<Vec3> corners{{xMin, y0, zStart}, {xMax, y0, zStart}, {xMin, y1, zEnd}, {xMax, y1, zEnd}};
  // Both triangles share the edge between corners 1 and 2 and wind the same way, so with xMin <
  // xMax and zStart < zEnd they face the same side. Reordering the corners means reordering these
  // indices.
  g.addComponent<velmora::MeshCollider>(std::move(corners), std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3});
  return g;
}

// The set is an empty node at `z`, and its coins are children at offsets from there. `count` is
// the number of steps along z, so a Wall of 3 holds nine coins; a count of 0 leaves a set without
// coins.
SceneObject& coinSet(Engine& e, Transform& parent, float z, CoinPattern pattern, int lane, int count, bool waterCheck) {
  SceneObject& set = object(e, "CoinSet", parent, {0, 0, z});
  set.addComponent<coinsVisibleCheck>();
  Transform& t = set.transform();
  for (int i = 0; i < count; ++i) {
    const float dz = static_cast<float>(i) * kCoinSpacing;
    switch (pattern) {
      case CoinPattern::Line:
        coin(e, t, {laneX(lane), kPickupY, dz});
        break;
      case CoinPattern::Zigzag: {
        constexpr int kWalk[] = {0, 1, 2, 1};
        // Here `lane` is the phase of the walk: lane 0 gives 0, 1, 2, 1, 0 and lane 2 gives 2, 1,
        // 0, 1, 2. It must not be negative, since the remainder indexes the table before laneX()
        // can clamp anything.
        coin(e, t, {laneX(kWalk[(i + lane) % 4]), kPickupY, dz});
        break;
      }
      case CoinPattern::Arc:
        // The lift table repeats after five coins, so a sixth would start a new arc at lift 0.
        coin(e, t, {laneX(lane), kPickupY + kArcLift[i % std::size(kArcLift)], dz});
        break;
      case CoinPattern::Wall:
        // A row fills all three lanes, so `lane` has no effect on this pattern.
        for (int l = 0; l < 3; ++l) coin(e, t, {laneX(l), kPickupY, dz});
        break;
    }
  }
  if (waterCheck) {
    // Ahead of the first coin, clear of every coin of the set.
    SceneObject& base = object(e, "WaterCheck", t, {0, kTriggerFloor + 1, -kCoinSpacing / 2});
    // Two high and centred 1 above the trigger floor, the box starts at the floor just as the
    // water volumes do, so the two overlap wherever they share the same stretch of track.
    trigger(base, {4, 2, 4});
    kinematicBody(base);
    base.addComponent<CoinCheck>();
  }
  return set;
}

namespace {
// A hazard volume standing on the trigger floor in its lane.
SceneObject& standingHazard(Engine& e, Transform& parent, std::string_view name, std::string_view tag, Vec3 size,
                            float z, int lane, std::string_view material) {
  // Half the height above the floor puts the box's foot exactly on it, whatever the size.
  SceneObject& o = object(e, name, parent, {laneX(lane), kTriggerFloor + size.y / 2, z}, material);
  o.setTag(tag);
  trigger(o, size);
  return o;
}
}  // namespace

// Only a recycled obstacle carries the body and the Obstacle component; the other kind is a plain
// tagged trigger.
SceneObject& lowObstacle(Engine& e, Transform& parent, float z, int lane, bool recycled, std::string_view material) {
  SceneObject& o = standingHazard(e, parent, "Obstacle", Tags::Obstacle, kLowObstacleSize, z, lane, material);
  if (recycled) {
    kinematicBody(o);
    o.addComponent<Obstacle>();
  }
  return o;
}

SceneObject& rock(Engine& e, Transform& parent, float z, int lane, std::string_view material) {
  return standingHazard(e, parent, "Rock", Tags::Obstacle, kRockSize, z, lane, material);
}

SceneObject& fence(Engine& e, Transform& parent, float z, int lane, std::string_view material) {
  return standingHazard(e, parent, "Fence", Tags::ObstacleNew, kFenceSize, z, lane, material);
}

SceneObject& slideBeam(Engine& e, Transform& parent, float z, int lane, std::string_view material) {
  return standingHazard(e, parent, "Beam", Tags::SlideObstacle, kBeamSize, z, lane, material);
}

// Unlike the other hazards this box is left solid and untagged, and it stands on the running
// surface instead of the trigger floor. The object's name is the only mark it carries.
SceneObject& crateWall(Engine& e, Transform& parent, float z, int lane) {
  SceneObject& o = object(e, ObjectNames::Box005, parent, {laneX(lane), kSurfaceY + kCrateWallSize.y / 2, z}, "crate");
  o.addComponent<velmora::BoxCollider>(kCrateWallSize);
  return o;
}

SceneObject& walker(Engine& e, Transform& parent, float z, int fromLane, int toLane, float speed, bool loop,
                    std::string_view material) {
  const float y = kTriggerFloor + kWalkerHalfSize;
  // The waypoints are siblings of the walker, not children; as children they would move along with
  // it and it could never reach them.
  SceneObject& from = object(e, "Waypoint", parent, {laneX(fromLane), y, z});
  SceneObject& to = object(e, "Waypoint", parent, {laneX(toLane), y, z});
  SceneObject& o = object(e, "Walker", parent, {laneX(fromLane), y, z}, material);
  o.setTag(Tags::Obstacle);
  trigger(o, Vec3{2 * kWalkerHalfSize});
  auto& mover = o.addComponent<MovingObstacle>();
  // The far lane comes first because the walker is already standing on the near one.
  mover.waypoints = {&to.transform(), &from.transform()};
  mover.speed = speed;
  mover.loop = loop;
  return o;
}

SceneObject& swingingLog(Engine& e, Transform& parent, float z, float speed) {
  SceneObject& o = object(e, "SwingingLog", parent, {0, kTriggerFloor + 1.5f, z}, "log");
  o.setTag(Tags::Obstacle);
  trigger(o, {6, 3, 3});
  auto& swing = o.addComponent<pingPongMove>();
  swing.startPos = {-kLogSwing, 0, 0};
  swing.endPos = {kLogSwing, 0, 0};
  swing.speed = speed;
  return o;
}

SceneObject& bobbingBoulder(Engine& e, Transform& parent, float z, int lane) {
  SceneObject& o = object(e, "Boulder", parent, {laneX(lane), kSurfaceY + 2, z}, "boulder");
  o.setTag(Tags::Obstacle);
  trigger(o, {7, 4, 7});
  // The component's own default `hight` sets the centre below, so changing that default moves the
  // whole swing.
  auto& bob = o.addComponent<pingPong2>();
  // The boulder's foot swings from the track to 10 above it.
  bob.yCenter = kSurfaceY + 2 + static_cast<float>(bob.hight) / 2;
  // Two below the centre of a box four high, this node sits at the boulder's foot and rides with
  // it.
  object(e, ObjectNames::SmashBoxAttacher, o.transform(), {0, -2, 0});
  return o;
}

// Two spheres share the work: the solid one on the body lets the animal land, and the trigger on
// the child carries the Obstacle tag. It starts at x = 22 or -22, outside the outer lanes, and
// `ToLeft` follows the side so that it heads across the track.
SceneObject& jumpingAnimal(Engine& e, Transform& parent, float z, bool fromRight, int delay) {
  const float x = fromRight ? kAnimalX : -kAnimalX;
  SceneObject& o = object(e, "Animal", parent, {x, kSurfaceY + kAnimalRadius, z}, "fish");
  o.addComponent<velmora::SphereCollider>(kAnimalRadius);
  auto& body = o.addComponent<velmora::Rigidbody>();
  body.setMass(kAnimalMass);
  // Without this the solid sphere could roll when it touches the ground, turning the animal with
  // it.
  body.setConstraints(velmora::kFreezeRotation);
  SceneObject& bite = object(e, "AnimalBite", o.transform(), {0, 0, 0});
  bite.setTag(Tags::Obstacle);
  // Inside the animal's own sphere, so the bite never rubs against the ground it lands on.
  bite.addComponent<velmora::SphereCollider>(kAnimalRadius - 0.05f).setIsTrigger(true);
  auto& jumper = o.addComponent<jumpingObject>();
  jumper.ToLeft = fromRight;
  jumper.delay = delay;
  return o;
}

// The tag also serves as object name and material name, so a new kind needs a material called the
// same. Any tag other than Magnet and Booster falls through to the key's spin.
SceneObject& pickup(Engine& e, Transform& parent, std::string_view tag, float z, int lane) {
  SceneObject& o = object(e, tag, parent, {laneX(lane), kPickupY, z}, tag);
  o.setTag(tag);
  o.addComponent<velmora::SphereCollider>(kPickupRadius).setIsTrigger(true);
  if (tag == Tags::Magnet) {
    o.addComponent<Rotate>();
  } else if (tag == Tags::Booster) {
    kinematicBody(o);
    o.addComponent<Booster>();
  } else {
    o.addComponent<rotateKey>();
  }
  return o;
}

// A height of 0 or less selects kVolumeHeight. `zStart` is the near edge, not the centre: a start
// of 320 with length 20 puts the centre at 330.
SceneObject& volume(Engine& e, Transform& parent, std::string_view tag, float zStart, float length, float height) {
  const float h = height > 0 ? height : kVolumeHeight;
  SceneObject& o = object(e, tag, parent, {0, kTriggerFloor + h / 2, zStart + length / 2});
  o.setTag(tag);
  trigger(o, {kVolumeWidth, h, length});
  return o;
}

SceneObject& water(Engine& e, Transform& parent, float zStart, float length) {
  SceneObject& o = object(e, "Water", parent, {0, kTriggerFloor + kWaterDepth / 2, zStart + length / 2}, "water");
  o.setTag(Tags::Fluid);
  trigger(o, {kVolumeWidth, kWaterDepth, length});
  return o;
}

// No collider is added, so scenery blocks nothing. The size is applied as scale, and the centre is
// raised by half the height: a pine 24 high sits 12 above the surface.
SceneObject& scenery(Engine& e, Transform& parent, std::string_view name, float z, float x, Vec3 size,
                     std::string_view material) {
  SceneObject& o = object(e, name, parent, {x, kSurfaceY + size.y / 2, z}, material);
  o.transform().setLocalScale(size);
  return o;
}

SceneObject& windmill(Engine& e, Transform& parent, float z, float x) {
  SceneObject& tower = scenery(e, parent, "Windmill", z, x, {6, 40, 6}, "stone");
  // The sails hang on the parent, not on the tower, whose scale of 6 by 40 by 6 would stretch a
  // child.
  SceneObject& sails = object(e, "Sails", parent, {x, kSurfaceY + 36, z - 4}, "sailcloth");
  sails.addComponent<RotateOld>().speed = kWindmillSpeed;
  return tower;
}

}  // namespace trackpieces
