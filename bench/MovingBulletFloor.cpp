/*
 * Copies a running game's colliders into a private Bullet world and replays the track's motion
 * there. The constructor gathers components, builds compound bodies and single objects, fills one
 * list per kind of motion and then runs warm-up frames. Each frame turns pickups, casts the ground
 * ray and runs the fixed steps due on its clock. Each step poses the moving things first, lets
 * Bullet simulate, then carries triggers along and reads contacts. All of it shares one World,
 * whose lists hold plain pointers into the objects and bodies it owns.
 */
#include "MovingBulletFloor.h"

#include "BulletCopy.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/schedule/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerShapePairs.h"
#include "run/MovingObstacle.h"
#include "run/Obstacle.h"
#include "run/PlyerMStright.h"
#include "run/Rotate.h"
#include "run/RotateOld.h"
#include "run/cointRotation.h"
#include "run/jumpingObject.h"
#include "run/pingPong2.h"
#include "run/pingPongMove.h"
#include "run/rotateKey.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace velmora;
using namespace bulletcopy;

namespace {

// The runner's ground probe: straight down from the steered model, this long, blind to
// triggers.
constexpr float kGroundProbe = 4;
// A recycled obstacle jumps ahead once the runner is this far past it, to this far ahead.
constexpr float kRecycleBehind = 100;
constexpr int kRecycleAheadMin = 500;
constexpr int kRecycleAheadSpan = 500;
// The animals' push, and the bobbing boulders' rate.
constexpr float kLeapSide = 1000;
constexpr float kLeapUp = 2400;
constexpr float kBobRate = 2;
// A walker waits this long before it counts waypoints as reached.
constexpr double kWalkerSettle = 0.1;

// Marks the floor's own coins in the user index, beside the pair filter's flags.
constexpr int kCoin = 8;

// One call for each spinning pickup's turn: a pickup that turns has to be told so.
[[gnu::noinline]] void turn(float& angle, float step) { angle += step; }

// Objects without contact response are refused before their shapes are tested. The base check also
// compares filter bits, so a coin whose group was cleared no longer stops the ray.
class SolidRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse() &&
           ClosestRayResultCallback::needsCollision(proxy);
  }
};

bool active(const Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

// Member order matters: the dispatcher and world take addresses of members above them, and the
// shapes outlive the objects that use them because members die in reverse order.
struct MovingBulletFloor::World {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  TriggerShapePairs triggerShapePairs{config, dispatcher};
  PairRules rules;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  ShapeStore shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  // A moving collider without a body: a single object whose pose is set before each step.
  struct Mover {
    btCollisionObject* object;
    btVector3 offset;  // of the shape from the object's origin
  };
  struct Walker {
    Mover m;
    btVector3 at;
    std::vector<btVector3> waypoints;
    size_t target;
    float speed, radius;
    bool loop;
    double startsCounting;
  };
  struct Swing {
    Mover m;
    btVector3 from, to;
    float speed, factor;
  };
  struct Bob {
    Mover m;
    btVector3 at;
    float yCenter;
    int height;
  };
  struct Recycled {
    btCollisionObject* object;
    btVector3 at;
    int awakeSteps = 0;
  };
  struct Leaper {
    btRigidBody* body;
    btTransform start;
    float side;
    double period, next;
  };
  struct Carried {
    btCollisionObject* object;
    btRigidBody* body;
    btTransform local;
  };
  struct Pickup {
    float angle, step;
  };
  std::vector<Walker> walkers;
  std::vector<Swing> swings;
  std::vector<Bob> bobs;
  std::vector<Recycled> recycled;
  std::vector<Leaper> leapers;
  std::vector<Carried> carried;
  std::vector<Pickup> pickups;
  // Standing kinematic things: awake for the first step, to meet their neighbours once.
  std::vector<btCollisionObject*> sleepers;
  std::vector<btCollisionObject*> taken;

  btRigidBody* runner = nullptr;
  btVector3 runnerModel{0, 0, 0};  // the steered model's place on the runner's body
  float runnerSpeed = 0;

  double clock = 0;
  // Counts from the start of game time, so times the step length it gives the simulated time,
  // while stepsRun counts only the steps this copy has run.
  std::uint64_t fixedSteps = 0;
  std::uint64_t stepsRun = 0;
  std::uint32_t random = 1;
  float sink = 0;

  // Objects and bodies are declared after the world and so die before it; they leave it here so
  // its own destructor meets no dangling pointers.
  ~World() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  // Gives 0 to span - 1, so span must be positive. The low eight bits are dropped because they
  // repeat quickly in a generator that wraps at 2^32. From state 1 the next state is 1015568748,
  // which shifts to 3967065, and a span of 3 then gives 0.
  int nextRandom(int span) {
    random = random * 1664525u + 1013904223u;
    return static_cast<int>((random >> 8) % static_cast<std::uint32_t>(span));
  }
  void place(const Mover& m, btVector3 origin) {
    btTransform t = m.object->getWorldTransform();
    t.setOrigin(origin + m.offset);
    m.object->setWorldTransform(t);
  }
  void moveThings(double t);
  void step();
  void frame();
};

// Runs before Bullet's step so that the step sees the new poses. Swings and bobs follow directly
// from t, while walkers, obstacles and leapers keep state from step to step.
void MovingBulletFloor::World::moveThings(double t) {
  const float dt = Time::kFixedDeltaTime;
  for (Walker& w : walkers) {
    if (w.waypoints.empty() || w.target >= w.waypoints.size()) continue;
    if (t >= w.startsCounting && w.at.distance(w.waypoints[w.target]) <= w.radius) {
      if (++w.target >= w.waypoints.size()) {
        w.target = 0;
        if (!w.loop) {
          w.target = w.waypoints.size();  // done: it stands where it is
          continue;
        }
      }
    }
    const btVector3 to = w.waypoints[w.target] - w.at;
    const float left = to.length();
    const float stride = w.speed * dt;
    // Snaps onto the waypoint when one stride covers the rest, which also avoids dividing by zero.
    // With speed 5 and a step of 0.02 s the stride is 0.1, so 0.25 left means moving by 0.4 of the
    // way.
    w.at = left <= stride || left == 0 ? w.waypoints[w.target] : w.at + to * (stride / left);
    place(w.m, w.at);
  }
  for (Swing& s : swings) {
    // A factor of 1 sweeps the share over 0 to 1. A larger one overshoots the ends, since lerp
    // does not clamp: factor 2 gives -0.5 to 1.5.
    const float share = (std::sin(static_cast<float>(t) * s.speed) * s.factor + 1) / 2;
    place(s.m, s.from.lerp(s.to, share));
  }
  for (Bob& b : bobs) {
    b.at.setY(b.yCenter + math::pingPong(kBobRate * static_cast<float>(t), static_cast<float>(b.height)) -
              static_cast<float>(b.height / 2));
    place(b.m, b.at);
  }
  const float runnerZ = runner ? runner->getWorldTransform().getOrigin().z() : 0;
  for (Recycled& r : recycled) {
    // A jump sets 2: that step runs awake, the next pass counts to 1 and runs awake, and the one
    // after reaches 0 and sleeps before Bullet steps.
    if (r.awakeSteps > 0 && --r.awakeSteps == 0) r.object->forceActivationState(ISLAND_SLEEPING);
    if (!runner || runnerZ - kRecycleBehind <= r.at.z()) continue;
    constexpr float kLanes[3] = {10, 0, -10};
    // The distance counts from the point 100 behind the runner. With the runner at 1000 the
    // obstacle lands from 1400 to 1899, in one of three lanes and at its old height.
    r.at = btVector3(kLanes[nextRandom(3)], r.at.y(),
                     runnerZ - kRecycleBehind + static_cast<float>(kRecycleAheadMin + nextRandom(kRecycleAheadSpan)));
    btTransform pose = r.object->getWorldTransform();
    pose.setOrigin(r.at);
    r.object->setWorldTransform(pose);
    r.object->forceActivationState(ACTIVE_TAG);
    r.awakeSteps = 2;
  }
  for (Leaper& l : leapers) {
    if (t < l.next) continue;
    // Adding the period to the planned time rather than to t keeps late steps from shifting the
    // rhythm.
    l.next += l.period;
    l.body->setLinearVelocity(btVector3(0, 0, 0));
    l.body->setCenterOfMassTransform(l.start);
    // The force lasts for one step, as Bullet clears forces after stepping. At mass 1 and 0.02 s,
    // 2400 adds an upward speed of 48.
    l.body->applyCentralForce(btVector3(l.side, kLeapUp, 0));
  }
  if (runner) {
    const btVector3 v = runner->getLinearVelocity();
    runner->setLinearVelocity(btVector3(0, v.y(), runnerSpeed));
  }
}

void MovingBulletFloor::World::step() {
  ++fixedSteps;
  moveThings(static_cast<double>(fixedSteps) * Time::kFixedDeltaTime);
  // Zero substeps makes Bullet advance once by exactly this length, with no splitting or
  // interpolation of its own.
  world.stepSimulation(Time::kFixedDeltaTime, 0);
  ++stepsRun;
  for (btCollisionObject* o : sleepers) o->forceActivationState(ISLAND_SLEEPING);
  sleepers.clear();
  // A carried trigger is awake, so Bullet refreshes its bounds at the next step.
  for (Carried& c : carried) c.object->setWorldTransform(c.body->getWorldTransform() * c.local);
  // Every contact point of the step, as a reader of events would walk them. A coin the
  // runner touched is taken: it stays in the tree but meets nothing more.
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      sink += p.getDistance() + p.getPositionWorldOnA().z() + p.getPositionWorldOnB().z();
      // Bullet keeps points for shapes that are near but still apart; a positive distance is such
      // a gap.
      if (p.getDistance() > 0) continue;
      for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
        if (o->getUserIndex() & kCoin) taken.push_back(const_cast<btCollisionObject*>(o));
    }
  }
  // Coins are handled after the walk because removing pairs releases manifolds and would disturb
  // the list being indexed. One coin may be listed several times; a zero mask marks it as done.
  for (btCollisionObject* coin : taken) {
    btBroadphaseProxy* proxy = coin->getBroadphaseHandle();
    if (proxy->m_collisionFilterMask == 0) continue;
    proxy->m_collisionFilterGroup = proxy->m_collisionFilterMask = 0;
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
  }
  taken.clear();
}

// The ray runs before the steps, so it sees the world as the previous frame left it.
void MovingBulletFloor::World::frame() {
  for (Pickup& p : pickups) turn(p.angle, p.step);
  if (runner) {
    const btVector3 from = runner->getWorldTransform() * runnerModel;
    const btVector3 to = from - btVector3(0, kGroundProbe, 0);
    SolidRay ray(from, to);
    world.rayTest(from, to, ray);
    if (ray.hasHit()) sink += ray.m_closestHitFraction;
  }
  clock += 1.0 / 60.0;
  // The small addition keeps rounding from losing a step at a whole multiple. With a 0.02 s step
  // and a clock starting at 0, the first frame owes none and the next five owe one each.
  const auto due = static_cast<std::uint64_t>(std::floor(clock / Time::kFixedDeltaTime + 1e-9));
  while (fixedSteps < due) step();
}

MovingBulletFloor::MovingBulletFloor(App& app, double warmSeconds) : w_(std::make_unique<World>()) {
  World& w = *w_;
  PhysicsWorld& source = app.physics();
  source.syncTransforms();
  // Without forced updates Bullet refreshes bounds only for active objects, which is why the
  // activation states set below matter.
  w.world.setForceUpdateAllAabbs(false);
  w.world.setGravity(vec(source.gravity()));
  // Pairs found as things move, with each moving leaf grown ahead by its own size: the
  // cheapest pairing for this track (about a sixth less work per frame than deferred
  // pairing without the growth).
  w.broadphase.m_deferedcollide = false;
  w.broadphase.m_prediction = 1;
  // Installed before anything is added, because insertion already looks for pairs when pairing is
  // not deferred.
  w.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&w.rules);
  w.clock = app.engine().time().time() - warmSeconds;
  // Starting at the count already due keeps the first frame from running all earlier steps.
  w.fixedSteps = static_cast<std::uint64_t>(std::floor(w.clock / Time::kFixedDeltaTime + 1e-9));

  std::vector<const Collider*> colliders;
  for (const auto& o : app.engine().objects())
    for (const auto& comp : o->components()) {
      const Component* c = comp.get();
      if (const auto* collider = dynamic_cast<const Collider*>(c); collider && collider->inWorld())
        colliders.push_back(collider);
      if (!active(c)) continue;
      if (const auto* coin = dynamic_cast<const cointRotation*>(c))
        w.pickups.push_back({0, coin->rotVal});
      else if (dynamic_cast<const rotateKey*>(c) || dynamic_cast<const Rotate*>(c) || dynamic_cast<const RotateOld*>(c))
        w.pickups.push_back({0, 1});
    }

  // Bodies with something solid are compound bodies, as in the game; a body that only
  // carries triggers needs no Bullet body of its own.
  std::map<const Rigidbody*, btCompoundShape*> compounds;
  std::map<const Rigidbody*, int> numbers;
  // Numbers start at 1. The assignment evaluates its right side first, so the size does not yet
  // include the new entry.
  for (const Collider* c : colliders)
    if (const Rigidbody* body = c->attachedRigidbody(); body && !numbers.count(body))
      numbers[body] = static_cast<int>(numbers.size()) + 1;
  for (const Collider* c : colliders) {
    const Rigidbody* body = c->attachedRigidbody();
    if (!body || c->isTrigger()) continue;
    btCollisionShape* shape = w.shapes.shapeOf(*c);
    if (!shape) continue;
    btCompoundShape*& compound = compounds[body];
    if (!compound) compound = w.shapes.compound();
    // Children are placed in the body's frame: with no rotation, a body at z 10 and a collider
    // centred at z 12 give 2.
    compound->addChildShape(frameOf(body->transform(), {0, 0, 0}).inverse() * frameOf(c->transform(), c->center()),
                            shape);
  }
  std::map<const Rigidbody*, btRigidBody*> made;
  struct Insert {
    btCollisionObject* object;
    int group, mask;
  };
  std::vector<Insert> inserts;
  const double now = app.engine().time().time();
  for (const auto& [body, compound] : compounds) {
    const bool dynamic = !body->isKinematic();
    btVector3 inertia(0, 0, 0);
    // Bullet takes a mass of 0 as immovable, so dynamic bodies get at least a tiny one.
    const float mass = dynamic ? std::max(body->mass(), 1e-6f) : 0.0f;
    if (dynamic) compound->calculateLocalInertia(mass, inertia);
    auto rigid =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, compound, inertia));
    btTransform pose = frameOf(body->transform(), {0, 0, 0});
    const auto* runner = body->sceneObject().getComponent<PlyerMStright>();
    if (runner) {
      // Behind by the warm-up, so the two runners stand together when the timing starts.
      pose.getOrigin().setZ(pose.getOrigin().z() - runner->PlayerVelocity * static_cast<float>(warmSeconds));
      w.runner = rigid.get();
      w.runnerSpeed = runner->PlayerVelocity;
      // Taken from the game's own pose, not the one set back, so the offset holds wherever the
      // copy stands.
      w.runnerModel = frameOf(body->transform(), {0, 0, 0}).inverse() *
                      vec(runner->myplayer ? runner->myplayer->transform().position() : body->transform().position());
    }
    // The pose is set before the insertion because Bullet computes the first bounds from it.
    rigid->setWorldTransform(pose);
    addBody(w.world, *rigid, *body, numbers[body]);
    rigid->forceActivationState(dynamic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (!dynamic) w.sleepers.push_back(rigid.get());
    // Comes after addBody, since addRigidBody gives a dynamic body the world's gravity and would
    // overwrite this.
    rigid->setGravity(dynamic && body->useGravity() ? vec(source.gravity()) : btVector3(0, 0, 0));
    if (dynamic) rigid->setLinearVelocity(vec(body->velocity()));
    if (const auto* leaper = body->sceneObject().getComponent<jumpingObject>(); active(leaper))
      w.leapers.push_back({rigid.get(), btTransform(pose.getBasis(), vec(leaper->startPos)),
                           leaper->ToLeft ? -kLeapSide : kLeapSide, static_cast<double>(leaper->delay),
                           now + leaper->delay});
    made[body] = rigid.get();
    w.bodies.push_back(std::move(rigid));
  }

  // Static colliders and triggers, each its own object.
  for (const Collider* c : colliders) {
    const Rigidbody* body = c->attachedRigidbody();
    if (body && !c->isTrigger()) continue;
    btCollisionShape* shape = w.shapes.shapeOf(*c);
    if (!shape) continue;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    const btTransform pose = frameOf(c->transform(), c->center());
    o->setWorldTransform(pose);
    const int response = c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    const SceneObject& owner = c->sceneObject();
    const btVector3 offset = pose.getOrigin() - vec(c->transform().position());
    const auto* walker = owner.getComponent<MovingObstacle>();
    const auto* swing = owner.getComponent<pingPongMove>();
    const auto* bob = owner.getComponent<pingPong2>();
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (!body && (active(walker) || active(swing) || active(bob))) {
      // Moving without a body: Bullet refreshes its bounds at every step, once.
      o->setCollisionFlags(response | btCollisionObject::CF_KINEMATIC_OBJECT);
      o->forceActivationState(DISABLE_DEACTIVATION);
      o->setUserIndex(c->isTrigger() ? kTrigger : 0);
      const World::Mover m{o.get(), offset};
      const btVector3 at = vec(c->transform().position());
      if (active(walker)) {
        // Waypoints count from the start when isstart is set, otherwise only shortly after the
        // warm-up.
        World::Walker wk{m,
                         at,
                         {},
                         static_cast<size_t>(std::max(walker->targetwaypoint, 0)),
                         walker->speed,
                         walker->waypointRadius,
                         walker->loop,
                         walker->isstart ? 0.0 : now + kWalkerSettle};
        for (const auto& p : walker->waypoints)
          if (p) wk.waypoints.push_back(vec(p->position()));
        w.walkers.push_back(std::move(wk));
      } else if (active(swing)) {
        const float t = static_cast<float>(now);
        const float share = (std::sin(t * swing->speed) * swing->factor + 1) / 2;
        // Solved so that the swing passes through the current place at the current time. On one
        // axis, from 0 to 10 with share 0.3 and the object at 53, the origin is 50.
        const btVector3 origin = at - vec(swing->startPos).lerp(vec(swing->endPos), share);
        w.swings.push_back(
            {m, origin + vec(swing->startPos), origin + vec(swing->endPos), swing->speed, swing->factor});
      } else {
        w.bobs.push_back({m, at, bob->yCenter, bob->hight});
      }
    } else if (!body) {
      o->setCollisionFlags(response | btCollisionObject::CF_STATIC_OBJECT);
      o->forceActivationState(ISLAND_SLEEPING);
      o->setUserIndex((c->isTrigger() ? kTrigger : 0) | (owner.getComponent<cointRotation>() ? kCoin : 0));
    } else {
      // A trigger on a body: on a dynamic one it follows the body, on a kinematic one it
      // stands asleep until it is moved.
      o->setCollisionFlags(response | btCollisionObject::CF_KINEMATIC_OBJECT);
      o->setUserIndex(kTrigger | kOnBody);
      o->setUserIndex2(numbers[body]);
      group = btBroadphaseProxy::KinematicFilter;
      mask = btBroadphaseProxy::AllFilter;
      if (!body->isKinematic()) {
        // Null when the body has no solid shape; the trigger then stays at its copied pose.
        btRigidBody* rigid = made[body];
        o->forceActivationState(DISABLE_DEACTIVATION);
        if (rigid) {
          // The local pose comes from the game, then is applied to the copy, which may be the
          // runner set back.
          const btTransform local = frameOf(body->transform(), {0, 0, 0}).inverse() * pose;
          w.carried.push_back({o.get(), rigid, local});
          o->setWorldTransform(rigid->getWorldTransform() * local);
        }
      } else {
        o->forceActivationState(ACTIVE_TAG);
        w.sleepers.push_back(o.get());
        if (active(body->sceneObject().getComponent<Obstacle>())) w.recycled.push_back({o.get(), pose.getOrigin()});
      }
    }
    inserts.push_back({o.get(), group, mask});
    w.objects.push_back(std::move(o));
  }
  // Spread along the track, so the tree grows balanced.
  size_t bits = 0;
  while ((size_t{1} << bits) < inserts.size()) ++bits;
  // Inserts in bit-reversed order, skipping indices past the end. Six objects need 3 bits and go
  // in as 0, 4, 2, 1, 5, 3.
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    size_t r = 0;
    for (size_t b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    if (r >= inserts.size()) continue;
    w.world.addCollisionObject(inserts[r].object, inserts[r].group, inserts[r].mask);
  }

  const int warmFrames = static_cast<int>(std::lround(warmSeconds * 60));
  for (int i = 0; i < warmFrames; ++i) {
    w.frame();
    // The tree as a hand-tuned world would keep it: rebuilt once the copy has settled.
    if (i == 3) w.broadphase.optimize();
  }
}

MovingBulletFloor::~MovingBulletFloor() = default;

void MovingBulletFloor::frame() { w_->frame(); }
int MovingBulletFloor::collisionObjects() const { return w_->world.getNumCollisionObjects(); }
std::uint64_t MovingBulletFloor::steps() const { return w_->stepsRun; }
int MovingBulletFloor::turningPickups() const { return static_cast<int>(w_->pickups.size()); }
