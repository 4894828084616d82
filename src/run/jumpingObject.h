#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/schedule/Routine.h"

#include <vector>

// A jumping animal: leaps sideways over the track from where it stands, and every `delay`
// seconds is put back there to leap again.
class jumpingObject : public velmora::GameComponent {
 public:
  velmora::Vec3 startPos{0, 0, 0};  // where every jump starts; taken on start
  bool ToLeft = false;              // leaps towards -x
  int delay = 4;                    // seconds between jumps

  void start() override;
  void reserveRoutines(std::vector<velmora::Routine>& frames) override;
  // Pushes the animal's body up and sideways and sets up the next jump.
  void Jump();

 private:
  velmora::Routine jumpAgain();
};
