#pragma once

namespace velmora {

// How the world is tuned. The defaults keep static colliders asleep with their bounds
// updated only when they move, which keeps a step's cost flat in the number of static
// colliders.
struct PhysicsSettings {
  bool staticsAsleep = true;
  bool forceUpdateAllAabbs = false;
  // The broadphase pairs moved colliders in one pass at the step, instead of as each one
  // moves.
  bool deferredBroadphase = false;
  // A moving collider's leaf in the broadphase's tree reaches ahead of it in the way it
  // moves, by this many of its half sizes, so it is taken out and put back (and its pairs
  // looked for) only every few steps. Pairs are then found a little early and dropped a
  // little late, which changes no event: an event needs the shapes themselves to meet, a
  // trigger's points are found afresh at every step it is tested, and the solver meets
  // contacts in an order of their own (orderedContacts).
  float broadphasePrediction = 1;
  // A kinematic body (and the triggers it carries) that stands still sleeps: Bullet then
  // neither refreshes its bounds nor keeps it among the moving objects of the broadphase,
  // nor tests it against other sleepers. It is awake for the steps in which it moved and
  // one more (in which Bullet finds it standing and its velocity falls to what a standing
  // body has), and a collider that moves or comes in wakes for its first step, so every
  // pair with something that moved is tested as before.
  bool kinematicsSleep = true;
  // A sphere and a box of which one is a trigger meet in the exact sphere-box test (see
  // TriggerShapePairs).
  bool exactTriggerSpheres = true;
  // The solver meets each body's contacts in the order the two sides entered the world,
  // not in the order Bullet found their pairs (see OrderedContactSolver), so the motion
  // does not depend on the broadphase's bookkeeping, and the settings above and below can
  // change that bookkeeping without changing the play.
  bool orderedContacts = true;
  // A collider's bounds are refreshed once when it moves, as the layer hands Bullet its new
  // pose; Bullet's own pass at the step refreshes only the dynamic bodies it moves itself.
  bool boundsOnce = true;
  // A kinematic body with nothing solid (one that only carries triggers) stays out of
  // Bullet's world: its triggers are its presence there. Bullet would hold an empty shape
  // for it among its objects and in its broadphase, and visit it every step.
  bool bodilessTriggers = true;
  // A collider switched off alone or with its own object (a taken coin) stays in Bullet's
  // broadphase, meeting nothing, until it comes back: coming back where it was then puts
  // nothing into Bullet's tree, takes nothing out of it and takes nothing from the heap.
  // Colliders that leave with a whole branch (a theme switched off) leave Bullet's world.
  bool parkLeavers = true;
  // The islands' books of a step visit the world's bodies alone: Bullet's own walk every
  // object of the world twice a step, the static colliders included, to give them the
  // same values as the step before (see TunedWorld).
  bool islandsOfBodies = true;
  // Whenever objects come to rest in the broadphase's tree of standing objects (the track's
  // colliders after a load, a coin set put ahead, an obstacle recycled), Bullet re-places
  // 1 + this share, in per cent, of that tree's leaves at every step until it has re-placed
  // as many as the tree holds, to keep the tree tight. Objects come to rest there every
  // couple of seconds of a run, so at Bullet's 1 % it re-placed about five leaves at nearly
  // every step; at 0 it re-places one, which keeps the tree as good for pairing and for
  // rays. Where a leaf sits in the tree changes no pair and no event.
  int standingTreeUpkeep = 0;
  // A ray walks the broadphase's trees itself, passing over every node off the box around
  // the ray before Bullet's test of the ray against it: the objects it tests, and the order
  // it tests them in, are those of Bullet's own ray test, but for a sphere (or a body of
  // spheres, the runner's) it starts well inside of, which that test never meets.
  bool ownRayWalk = true;
  // A static collider that moves (a walker, a swinging log, a bobbing boulder) is given to
  // the broadphase with a box that reaches this many of its half sizes ahead of it, along
  // each axis in the way it moved, and its moves inside that box are not told to the
  // broadphase at all; one that leaves it is given a new box from where it is. Pairs are
  // then found a little early and dropped a little late, which changes no event (see
  // broadphasePrediction). Only where the layer alone refreshes the bounds of static
  // colliders (boundsOnce, no forced refresh).
  float moverReach = 4;

  // Bullet as it comes: every static collider's bounds refreshed every step.
  static PhysicsSettings bulletDefaults() {
    PhysicsSettings s;
    s.staticsAsleep = false;
    s.forceUpdateAllAabbs = true;
    s.broadphasePrediction = 0;
    s.kinematicsSleep = false;
    s.exactTriggerSpheres = false;
    s.orderedContacts = false;
    s.boundsOnce = false;
    s.bodilessTriggers = false;
    s.parkLeavers = false;
    s.islandsOfBodies = false;
    s.standingTreeUpkeep = 1;
    s.ownRayWalk = false;
    s.moverReach = 0;
    return s;
  }
};

}  // namespace velmora
