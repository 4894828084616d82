#pragma once

#include <cstdint>
#include <memory>

namespace velmora {
class App;
}

// The floor of a frame of the running game that moves: what a frame would cost in Bullet
// alone, written by hand for this one track. It holds the colliders the game has in its
// physics world right now, with the same shapes, sizes and poses, and moves what the game
// moves, by the same rules: the runner at its speed, the walkers between their waypoints,
// the logs and boulders on their swings, the recycled obstacles jumping ahead once the
// runner is past them, the animals leaping every few seconds; a coin the runner touches
// is taken. Each frame it turns every spinning pickup by one call each, casts the
// runner's ground ray, and runs the physics steps that the frame is due, walking every
// contact point after each step.
//
// It is tuned as well as a hand-written world could be for this track: static colliders
// asleep, no forced bounds updates, each moving collider a single object whose bounds
// Bullet refreshes once per step, standing kinematic things asleep until moved, no body
// for a trigger that carries nothing solid, taken coins left in the tree but meeting
// nothing, the exact sphere-box test for trigger pairs, pairs found as things move with
// leaves grown ahead, and a bounding-volume tree built balanced. It keeps the layer's
// rules for which pairs meet (triggers meet only what belongs to a body, solid pairs need
// a dynamic one). Nothing of the physics layer runs: no sync of transforms, no events, no
// write-back.
class MovingBulletFloor {
 public:
  // Copies the game's world as it is now and plays it forward over `warmSeconds` so that
  // Bullet has found its pairs: the floor's clock starts that much before the game's and
  // its runner that far behind, so both stand at the same place and time afterwards.
  MovingBulletFloor(velmora::App& app, double warmSeconds);
  ~MovingBulletFloor();
  MovingBulletFloor(const MovingBulletFloor&) = delete;
  MovingBulletFloor& operator=(const MovingBulletFloor&) = delete;

  // One frame of the game's length.
  void frame();
  int collisionObjects() const;
  std::uint64_t steps() const;
  int turningPickups() const;

 private:
  struct World;
  std::unique_ptr<World> w_;
};
