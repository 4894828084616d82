#pragma once

#include <memory>

namespace velmora {
class PhysicsWorld;
}

// The physics floor of a frame: a bare Bullet world holding a copy of every collider and
// body a game has in its physics world right now, with the same shapes, sizes and poses,
// tuned as the physics layer tunes its own (its settings: static colliders asleep, no
// forced bounds updates, deferred broadphase pairing, kinematic bodies that stand still
// asleep, the exact test for trigger spheres against boxes) and filtering pairs by the same
// rules (triggers meet only bodies, solid pairs need a dynamic body). Nothing of the
// layer runs on top: no sync of moved transforms, no write-back, no events.
//
// Dynamic bodies keep the velocity they had when copied, as the runner keeps its speed,
// and go back to where they started every few seconds, so a long benchmark stays among
// the copied colliders; carried triggers follow their body, as a raw Bullet user would
// move them.
class RawBulletCopy {
 public:
  explicit RawBulletCopy(velmora::PhysicsWorld& world);
  ~RawBulletCopy();
  RawBulletCopy(const RawBulletCopy&) = delete;
  RawBulletCopy& operator=(const RawBulletCopy&) = delete;

  // One fixed step of the copy.
  void step();
  int collisionObjects() const;

 private:
  struct Bullet;
  std::unique_ptr<Bullet> bt_;
};
