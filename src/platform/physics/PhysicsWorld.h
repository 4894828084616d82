#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btVector3;

namespace velmora {

class Collider;
class Engine;
class HingeJoint;
class Rigidbody;
class SceneObject;
class Transform;
struct BodyState;
struct ColliderState;
struct PairRecord;

// Counters for tests and benchmarks.
struct PhysicsStats {
  int colliders = 0;  // in the world
  int bodies = 0;
  std::uint64_t steps = 0;
  std::uint64_t posesPushed = 0;       // standalone collider poses handed to Bullet
  std::uint64_t posesUnchanged = 0;    // marked as moved, found where they were
  std::uint64_t movesWithinReach = 0;  // static poses pushed that the broadphase's box still held
  std::uint64_t shapesBuilt = 0;
};

// The physics world of one running game, on Bullet. It plugs into the frame loop: one
// Bullet step per fixed step (after every fixedUpdate), then the trigger and contact
// events of that step. Colliders and bodies find it when they are enabled.
//
// Moving a scene object reports once to transformChanged; the colliders and bodies below
// it are marked and brought up to date before the next step or query.
//
// Events: trigger enter / stay / exit and contact enter, one per pair of colliders per
// step, delivered after the step to every component of the objects of both colliders
// (and of the body they belong to), enabled or not. A trigger pair reports only when one
// side belongs to a body (kinematic counts); a contact needs a dynamic body. Stay comes
// every step the pair overlaps, the step of enter included. A collider leaving the world
// (disabled, its object deactivated or destroyed) reports exit at once to the other side.
// Order within a step: exits, then enters (triggers and contacts, in the order a
// continuous sweep crossed them), then stays. Discrete pairs are those Bullet finds where
// the bodies stand as the step begins; a continuous body also reports what it crosses
// during the step and stops at the first solid static collider in its way.
//
// What the game sees depends only on what touches what, never on how Bullet keeps its
// books: the solver takes each body's contacts in the order the two sides entered the
// world, pairs are sided in that order too, a trigger's points are found afresh at every
// step it is tested, and ties in queries go to the collider that entered first. So the
// tunings of PhysicsSettings, which only change that bookkeeping, change no event and no
// motion. Dynamic bodies never sleep; a kinematic body standing still sleeps in Bullet. A
// body's centre of mass is its object's origin.
//
// The world must be destroyed before its engine.
class PhysicsWorld : public EngineModule {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  // Every collider and body of the scene just built, switched on or not, gets its records
  // now, while the scene loads, so that a theme's first entry into the world minutes into
  // a run takes nothing from the heap.
  void afterSceneLoad() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() const { return *engine_; }
  const PhysicsSettings& settings() const { return settings_; }
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 gravity);

  // Queries see the world as the transforms are now. A ray does not hit a collider it
  // starts inside. Triggers are hit unless asked otherwise.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                    LayerMask layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide);
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask layerMask = kAllLayers,
                                    TriggerQuery triggers = TriggerQuery::Collide) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
  }
  // Every collider on the ray, nearest first, one hit each.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                     LayerMask layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Collide);
  // Every collider touching the sphere, in the order they entered the world.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Collide);

  // Brings colliders and bodies marked as moved up to date now (steps and queries do it).
  void syncTransforms();
  const PhysicsStats& stats() const { return stats_; }

  void fixedStep(float dt) override;
  bool observesTransforms() const override { return true; }
  void transformChanged(Transform& changed, unsigned what) override;
  SceneObject* pick(Vec2 screenPoint) override;

  struct Internal;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class HingeJoint;

  // Called by the components.
  void addCollider(Collider& c);
  // Without `report`, the collider's trigger partners are not told (it is being torn down).
  void removeCollider(Collider& c, bool report = true);
  void colliderChanged(Collider& c, unsigned dirty);
  void addBody(Rigidbody& b);
  void prepare(Collider& c);
  void prepare(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void bodyChanged(Rigidbody& b);
  void bodyModeChanged(Rigidbody& b);
  void addJoint(HingeJoint& j);
  void removeJoint(HingeJoint& j);

  // Registration and transform sync (PhysicsWorld.cpp).
  void markCollider(Collider& c, unsigned dirty);
  void markBody(Rigidbody& b, unsigned dirty);
  void markSubtree(Transform& t, const Transform& changed, unsigned what, Rigidbody* bodyAbove);
  void markCollidersBelow(Transform& t);
  void observe(Collider& c, bool on);
  void observe(Rigidbody& b, bool on);
  void refreshOwnTurns(Transform& t);
  Rigidbody* findBody(const Collider& c) const;
  void resolveAttachment(Collider& c);
  void placeStandalone(Collider& c);
  void insertPending();
  void updatePendingBounds();
  // `leaving`: the collider leaves the world (rather than moving to another place in it).
  void unplace(Collider& c, bool leaving = false);
  void park(Collider& c);
  void returnParked();
  // Takes a parked collider's object out of Bullet's world for good.
  void dropParked(Collider& c);
  static int& parkedIndexOf(Collider& c);
  void rebuildShape(Collider& c);
  void pushColliderPose(Collider& c);
  void rebuildCompound(Rigidbody& b);
  void pushBodyPose(Rigidbody& b);
  void applyBodyParameters(Rigidbody& b);
  void insertBody(Rigidbody& b);
  bool jointed(const Rigidbody& b) const;
  // Puts the body into Bullet's world or takes it out, as PhysicsSettings::bodilessTriggers
  // would have it now.
  void placeBody(Rigidbody& b);
  void takeBodyOut(Rigidbody& b);
  void moveAttachedTriggers(Rigidbody& b);
  // Keeps a kinematic body awake for this step and the next (see PhysicsSettings), and a
  // static collider for this step; puts them back to sleep after their steps.
  void wake(Rigidbody& b);
  void wake(Collider& staticCollider);
  void settleSleepers();
  void setBodyActivation(Rigidbody& b, int state);
  bool maySleep(const Rigidbody& b) const;
  void formJoints();
  void breakJoints(Rigidbody& b);
  void reportExits(Collider& c);

  // The step and its events (PhysicsStep.cpp).
  void forgetTriggerPoints();
  void writeBack();
  void sweepContinuousBodies();
  void clampContinuousBody(Rigidbody& b, float fraction, const btVector3& normal);
  void gatherPairs();
  void deliverEvents();
  enum EventKind : int { kEventExit, kEventEnter, kEventStay, kEventContact };
  // Hands one event to the objects of `self`; `contact` carries the contact of a
  // kEventContact, whose normal points towards `self` when `selfIsA`.
  void deliverTo(Collider& self, Collider& other, int kind, const PairRecord* contact, bool selfIsA);

  Engine* engine_;
  PhysicsSettings settings_;
  Vec3 gravity_{0, -9.81f, 0};
  PhysicsStats stats_;
  std::unique_ptr<Internal> in_;
  Rigidbody* writingBack_ = nullptr;  // the body whose pose is being written to its transform
};

}  // namespace velmora
