/*
 * Space starts a routine that moves the object a little each frame, up while `inputJump` holds and
 * then down, until it is back at `groundPos`.
 */
#include "demos/JumpExample.h"

#include "platform/engine/Engine.h"

void JumpExample::start() {
  groundPos = transform().position();
  groundHeight = groundPos.y;
  // From a height above the ground to a world height: 3 over ground at 2 becomes 5.
  maxJumpHeight += groundHeight;
}

void JumpExample::update() {
  if (engine().input().keyWentDown(velmora::Key::Space) && grounded) {
    groundPos = transform().position();
    inputJump = true;
    startRoutine(Jump());
  }
  grounded = transform().position() == groundPos;
}

velmora::Routine JumpExample::Jump() {
  for (;;) {
    velmora::Transform& t = transform();
    const float step = engine().time().smoothDeltaTime();
    if (t.position().y >= maxJumpHeight) inputJump = false;
    if (inputJump) {
      t.translate({0, jumpSpeed * step, 0}, velmora::Space::World);
    } else {
      t.translate({0, -fallSpeed * step, 0}, velmora::Space::World);
      if (t.position().y < groundHeight) {
        // Puts back the exact position, because update() compares with == to tell that the object
        // has landed.
        t.setPosition(groundPos);
        stopAllRoutines();
        co_return;
      }
    }
    co_await velmora::NextFrame{};
  }
}
