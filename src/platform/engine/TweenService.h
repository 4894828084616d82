#pragma once

namespace velmora {

class Engine;

// Move, scale, rotate and fade tweens keyed by name, on the game clock.
class TweenService {
 public:
  explicit TweenService(Engine& engine) : engine_(engine) {}
  void update() {}

 private:
  Engine& engine_;
};

}  // namespace velmora
