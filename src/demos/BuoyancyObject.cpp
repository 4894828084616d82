/*
 * Measures the object's volume once at start, then applies lift in each physics step while its
 * origin is below the recorded fluid level. Entering a fluid's trigger records density, drag and
 * level; leaving puts the drag back. Each frame update() decides whether physics runs, and
 * setPhysics() carries the velocity across the rest. `isFluid` and `physicsOn_` are the state
 * these callbacks share.
 */
#include "demos/BuoyancyObject.h"

#include "demos/BuoyancyFluid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {
// A body with no drag gets this first, since multiplying 0 by the fluid's factor would leave it at
// 0.
constexpr float kLeastDragInFluid = 0.1f;
constexpr float kAngularDragOutside = 0.05f;
constexpr velmora::Vec3 kStartVelocity{0, 1, 0};
}  // namespace

float BuoyancyObject::meshVolume(const std::vector<velmora::Vec3>& vertices,
                                 const std::vector<std::uint32_t>& indices) {
  // Each triangle and the origin make a tetrahedron; their signed volumes add up to the
  // volume the mesh encloses, wherever the origin lies.
  float sum = 0;
  // One or two indices left over at the end are ignored, and a triangle that points past the
  // vertices is skipped.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
      continue;
    const velmora::Vec3& a = vertices[indices[i]];
    const velmora::Vec3& b = vertices[indices[i + 1]];
    const velmora::Vec3& c = vertices[indices[i + 2]];
    sum += glm::dot(a, glm::cross(b, c)) / 6;
  }
  // The sum is negative when the triangles wind the other way, so only its size counts.
  return std::abs(sum);
}

velmora::Vec3 BuoyancyObject::lift(velmora::Vec3 gravity, float mass, float density, float volume) {
  const float displaced = density * volume;
  // Guards the division. With gravity -10 and mass 1, displacing 1 gives a lift of 10, which just
  // balances the weight; displacing 3 gives 15. However much is displaced, the lift stays below
  // twice the weight.
  if (mass + displaced <= 0) return {0, 0, 0};
  return -2.0f * gravity * mass * displaced / (mass + displaced);
}

velmora::Rigidbody* BuoyancyObject::body() const { return sceneObject().getComponent<velmora::Rigidbody>(); }

void BuoyancyObject::start() {
  const velmora::Vec3 scale = transform().localScale();
  LocalScaleMultiplier = scale.x * scale.y * scale.z;
  if (const auto* mesh = sceneObject().getComponent<velmora::MeshCollider>())
    volume = meshVolume(mesh->vertices(), mesh->indices()) * LocalScaleMultiplier;
  if (velmora::Rigidbody* b = body()) {
    // The body's own mass replaces whatever was set in the field, and its drag is kept for
    // onTriggerExit().
    mass = b->mass();
    OriginalDrag = b->drag();
    // Must come before setPhysics(false), which stores this velocity for the first waking.
    b->setVelocity(kStartVelocity);
  }
  // It wakes up when the camera first sees it.
  setPhysics(false);
}

bool BuoyancyObject::visible() const {
  const velmora::Camera* camera = engine().mainCamera();
  const auto* collider = sceneObject().getComponent<velmora::Collider>();
  if (!camera) return false;
  const auto w = static_cast<float>(engine().screen().width());
  const auto h = static_cast<float>(engine().screen().height());
  auto inView = [&](velmora::Vec3 p) {
    const velmora::Vec3 s = camera->worldToScreenPoint(p);
    return s.z > camera->nearClip && s.z < camera->farClip && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h;
  };
  // Without a collider there is no box to test, so the object counts as a single point.
  if (!collider) return inView(transform().position());
  const velmora::Bounds b = collider->bounds();
  const velmora::Vec3 lo = b.min(), hi = b.max();
  // The three bits of `corner` choose the high or low side of x, y and z: 5 is binary 101, so high
  // x, low y, high z.
  for (int corner = 0; corner < 8; ++corner)
    if (inView({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z})) return true;
  // A box larger than the view can have all its corners outside while its middle is on screen.
  return inView(b.center);
}

void BuoyancyObject::setPhysics(bool on) {
  physicsOn_ = on;
  velmora::Rigidbody* b = body();
  if (auto* collider = sceneObject().getComponent<velmora::Collider>()) collider->setEnabled(on);
  if (!b) return;
  if (on) {
    b->setIsKinematic(false);
    b->setVelocity(savedVelocity);
  } else {
    // Read before the body turns kinematic; waking goes the other way round, dynamic first and
    // then the velocity.
    savedVelocity = b->velocity();
    b->setIsKinematic(true);
  }
}

void BuoyancyObject::update() {
  if (!DeactiveUponInvisibiltiy) {
    if (!physicsOn_) setPhysics(true);
    return;
  }
  const bool now = visible();
  if (now != seen_ || (now && !physicsOn_)) setPhysics(now);
  seen_ = now;
}

void BuoyancyObject::fixedUpdate() {
  velmora::Rigidbody* b = body();
  // Only the origin's height is compared, so the full volume lifts as soon as the origin is below
  // the level, however little of the object is under.
  if (!isFluid || !physicsOn_ || !b || transform().position().y >= LevelOfWater.y) return;
  b->addForceAtPosition(lift(app().physics().gravity(), mass, DensityOfFluid, volume), transform().position());
}

void BuoyancyObject::onTriggerEnter(velmora::Collider& other) {
  // Already afloat: the collider came back after resting out of sight, and the fluid's
  // drag and level of then still hold (taken again, the drag would compound and the
  // level would drop to where the object floats now).
  if (!other.sceneObject().compareTag(BuoyancyFluid::kTag) || isFluid) return;
  fluid = other.sceneObject().getComponent<BuoyancyFluid>();
  if (fluid) DensityOfFluid = fluid->DensityOfFluid;
  isFluid = true;
  if (velmora::Rigidbody* b = body()) {
    if (b->drag() == 0) b->setDrag(kLeastDragInFluid);
    if (fluid) {
      b->setDrag(b->drag() * fluid->DragMultiplier);
      b->setAngularDrag(b->angularDrag() * fluid->AngularDragMultiplier);
    }
  }
  // The point on the fluid's bounds nearest the object as it enters; fixedUpdate() uses only its
  // y, as the surface height.
  LevelOfWater = other.closestPointOnBounds(transform().position());
}

void BuoyancyObject::onTriggerExit(velmora::Collider& other) {
  if (!other.sceneObject().compareTag(BuoyancyFluid::kTag)) return;
  // Lets the next entry take density, drag and level afresh.
  isFluid = false;
  if (velmora::Rigidbody* b = body()) {
    b->setDrag(OriginalDrag);
    b->setAngularDrag(kAngularDragOutside);
  }
}
