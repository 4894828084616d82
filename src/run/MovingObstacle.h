#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/schedule/Routine.h"

#include <vector>

// An obstacle that walks along its waypoints, once or round and round.
class MovingObstacle : public velmora::GameComponent {
 public:
  std::vector<velmora::Ref<velmora::Transform>> waypoints;
  float waypointRadius = 1;  // how near counts as reaching a waypoint
  bool loop = false;         // start again from waypoint 0 after the last one
  float speed = 2;           // units per second
  int targetwaypoint = 0;
  bool isstart = false;  // waypoints count as reached only once this is set

  void start() override;
  void update() override;

 private:
  velmora::Routine settle();

  // The position of the waypoint it walks to, asked for every frame; waypoints move only
  // with their segment.
  velmora::PositionCopy targetAt_;
};
