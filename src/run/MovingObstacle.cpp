/*
 * Steps an object towards its current waypoint each frame and turns to the next one within the
 * given radius, which counts only after a 0.1 second wait from the start.
 */
#include "run/MovingObstacle.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/Transform.h"

void MovingObstacle::start() {
  startRoutine(settle());
  targetwaypoint = 0;
  isstart = false;
}

velmora::Routine MovingObstacle::settle() {
  co_await velmora::WaitSeconds{0.1f};
  isstart = true;
}

void MovingObstacle::update() {
  const auto count = static_cast<int>(waypoints.size());
  if (targetwaypoint < 0 || targetwaypoint >= count) return;
  const velmora::Vec3 here = transform().position();
  const velmora::Transform* target = waypoints[static_cast<size_t>(targetwaypoint)].get();
  if (isstart && target && velmora::math::distance(here, target->position(targetAt_)) <= waypointRadius) {
    targetwaypoint += 1;
    // After the last waypoint the index returns to 0 even without loop; disabling stops later
    // updates, but this frame still steps towards waypoint 0.
    if (targetwaypoint >= count) {
      targetwaypoint = 0;
      if (!loop) setEnabled(false);
    }
    target = waypoints[static_cast<size_t>(targetwaypoint)].get();
  }
  if (!target) return;
  transform().setPosition(
      velmora::math::moveTowards(here, target->position(targetAt_), engine().time().deltaTime() * speed));
}
