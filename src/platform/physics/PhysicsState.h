#pragma once

// The Bullet side of colliders, bodies and joints, and the world's own Bullet objects.
// Internal to the physics layer: only its sources include Bullet.

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/PairTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerShapePairs.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

// What a Bullet collision object stands for (its user index; the user pointer is the
// Collider or the Rigidbody).
enum ObjectTag : int { kTagCollider = 1, kTagBody = 2 };

enum class Placement {
  None,         // not in Bullet (no shape yet, or waiting for the next sync)
  Static,       // its own static object
  BodyTrigger,  // its own object, carried along by its body
  BodyChild,    // a child shape of its body's compound
};

enum ColliderDirty : unsigned {
  kDirtyPose = 1u << 0,
  kDirtyShape = 1u << 1,
  kDirtyAttach = 1u << 2,   // its body may have changed
  kDirtyReplace = 1u << 3,  // must be taken out and put in again (trigger switched)
  kDirtyCentre = 1u << 4,   // its centre moved on its object
};

enum BodyDirty : unsigned {
  kBodyPose = 1u << 0,
  kBodyCompound = 1u << 1,  // the set of child shapes changed
  kBodyChildMoved = 1u << 2,
};

struct ColliderState {
  std::uint32_t serial = 0;  // order of entering the world; new on every entry
  int registryIndex = -1;
  int dirtyIndex = -1;
  unsigned dirty = 0;
  Placement placement = Placement::None;
  Rigidbody* body = nullptr;
  int child = -1;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  Vec3 shapeScale{1, 1, 1};
  bool shapeCurrent = false;  // `shape` is the collider's as it is now, at shapeScale
  // The world pose last given to Bullet, to skip moves that change nothing.
  bool woken = false;  // a static collider awake for the coming step
  // Left the world with its object kept in Bullet's broadphase, meeting nothing (see
  // PhysicsSettings::parkLeavers), as a static collider or one carried by a body.
  bool parked = false;
  Placement parkedAs = Placement::None;
  int parkedIndex = -1;
  bool posed = false;
  Vec3 lastPosition{0, 0, 0};
  Quat lastRotation{1, 0, 0, 0};
  btTransform local = btTransform::getIdentity();  // relative to its body
  // A moving static collider's box as the broadphase holds it, reaching around where the
  // collider is (see PhysicsSettings::moverReach); moves inside it are not told.
  bool reachGiven = false;    // the broadphase holds reachMin .. reachMax for it
  bool reachPending = false;  // the coming bounds update gives it that box
  btVector3 reachMin{0, 0, 0};
  btVector3 reachMax{0, 0, 0};
};

struct BodyState {
  std::uint32_t serial = 0;  // order of entering the world, counted with the colliders
  int registryIndex = -1;
  int dirtyIndex = -1;
  unsigned dirty = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> solids;                  // compound children, in child order
  std::vector<Collider*> triggers;                // carried trigger objects
  btTransform pose = btTransform::getIdentity();  // last given to or read from Bullet
  btTransform stepStart = btTransform::getIdentity();
  Vec3 stepStartVelocity{0, 0, 0};
  int awakeSteps = 0;     // steps a sleeping kind of body stays awake (0: asleep or never sleeps)
  bool inBullet = false;  // in Bullet's world (see PhysicsSettings::bodilessTriggers)
};

// What of the physics layer lives on one transform, kept in the transform's slot: the
// colliders and bodies that are in a world, in the order of the object's components (the
// order a search of the components would find them in). Made when the first of them
// enters a world and kept, empty, while they are out, so coming back costs nothing.
struct TransformRecord final : TransformSlot {
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
};

// Null for a transform that has never carried a collider or body in a world.
inline TransformRecord* recordOf(const Transform& t) { return static_cast<TransformRecord*>(t.slot()); }

struct JointState {
  std::unique_ptr<btHingeConstraint> constraint;
  Rigidbody* own = nullptr;
  Rigidbody* connected = nullptr;
};

struct PhysicsWorld::Internal {
  // Declared in construction order; the world goes first on destruction.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<TriggerShapePairs> triggerShapePairs;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<HingeJoint*> joints;
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // until compounds are rebuilt
  // Broadphase work of one sync, applied in spread order (see PhysicsWorld::syncTransforms).
  std::vector<Collider*> pendingInserts;
  std::vector<btCollisionObject*> pendingBounds;
  std::vector<Collider*> pendingReturns;   // parked colliders coming back
  std::vector<Collider*> leavingTriggers;  // of a body leaving the world
  std::vector<Collider*> parked;
  btNodeStack treeStack;
  bool jointsPending = false;

  PairTracker triggers;
  PairTracker contacts;
  std::vector<PairRecord> enters;
  std::vector<PairRecord> exits;
  std::vector<PairRecord> events;
  std::vector<PairRecord> removals;  // used as a stack: removals may nest
  struct SweepHit {
    Collider* target;
    float fraction;
    Vec3 point;
    Vec3 normal;
  };
  std::vector<SweepHit> sweepHits;
  struct StagedRecord {
    PairRecord record;
    bool trigger;
  };
  std::vector<StagedRecord> sweepRecords;
  std::uint32_t nextSerial = 1;  // of colliders and bodies entering the world
  // Kinematic bodies counting down their awake steps, and static colliders awake for the
  // coming step.
  std::vector<Rigidbody*> wakingBodies;
  std::vector<Collider*> wokenStatics;
};

// The collider a Bullet object (and, for a compound, its child `index`) stands for.
Collider* colliderOf(const btCollisionObject* object, int index);

}  // namespace velmora
