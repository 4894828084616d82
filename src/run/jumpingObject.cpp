#include "run/jumpingObject.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kSideForce = 1000;
constexpr float kUpForce = 2400;
}  // namespace

void jumpingObject::start() {
  startPos = transform().position();
  Jump();
}

void jumpingObject::Jump() {
  if (auto* body = sceneObject().getComponent<velmora::Rigidbody>())
    body->addForce({ToLeft ? -kSideForce : kSideForce, kUpForce, 0});
  startRoutine(jumpAgain());
}

// One leap's wait at a time, and the one that just ended: it starts the next as it ends.
void jumpingObject::reserveRoutines(std::vector<velmora::Routine>& frames) {
  frames.push_back(jumpAgain());
  frames.push_back(jumpAgain());
}

velmora::Routine jumpingObject::jumpAgain() {
  co_await velmora::WaitSeconds{static_cast<float>(delay)};
  if (auto* body = sceneObject().getComponent<velmora::Rigidbody>()) body->setVelocity({0, 0, 0});
  transform().setPosition(startPos);
  Jump();
}
