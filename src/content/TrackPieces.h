#pragma once

#include "platform/engine/base/Math.h"

#include <string_view>

namespace velmora {
class Engine;
class SceneObject;
class Transform;
}  // namespace velmora

// Builders of the things a theme puts on its segment. Positions are along the segment
// (z from its start) and on a lane (0, 1, 2 for x = 10, 0, -10); heights are world
// heights, the segments lying at y = 0.
namespace trackpieces {

using velmora::Engine;
using velmora::SceneObject;
using velmora::Transform;
using velmora::Vec3;

// An empty object at a local position, with a look if a material is named.
SceneObject& object(Engine& e, std::string_view name, Transform& parent, Vec3 local, std::string_view material = {});
float laneX(int lane);

// Solid track, tagged "Ground": from xMin to xMax, from zStart to zEnd, its top on the
// running surface.
SceneObject& ground(Engine& e, Transform& parent, std::string_view name, float xMin, float xMax, float zStart,
                    float zEnd, std::string_view material);

// Coin sets: each set brings its collected coins back once the runner is past it. With
// `waterCheck` the set also walks out of any water it was placed in.
enum class CoinPattern { Line, Zigzag, Arc, Wall };
SceneObject& coinSet(Engine& e, Transform& parent, float z, CoinPattern pattern, int lane, int count = 5,
                     bool waterCheck = false);

// Hazards.
SceneObject& lowObstacle(Engine& e, Transform& parent, float z, int lane, bool recycled, std::string_view material);
SceneObject& rock(Engine& e, Transform& parent, float z, int lane, std::string_view material);
SceneObject& fence(Engine& e, Transform& parent, float z, int lane, std::string_view material);
SceneObject& slideBeam(Engine& e, Transform& parent, float z, int lane, std::string_view material);
SceneObject& crateWall(Engine& e, Transform& parent, float z, int lane);
// Walks between two lanes along waypoints set beside it.
SceneObject& walker(Engine& e, Transform& parent, float z, int fromLane, int toLane, float speed, bool loop,
                    std::string_view material);
SceneObject& swingingLog(Engine& e, Transform& parent, float z, float speed);
SceneObject& bobbingBoulder(Engine& e, Transform& parent, float z, int lane);
// Leaps across the track out of the water on one side.
SceneObject& jumpingAnimal(Engine& e, Transform& parent, float z, bool fromRight, int delay);

// Pickups, by their tags: lifeKey, powerKey, Key, Magnet, Booster.
SceneObject& pickup(Engine& e, Transform& parent, std::string_view tag, float z, int lane);

// Trigger volumes across the whole track.
SceneObject& volume(Engine& e, Transform& parent, std::string_view tag, float zStart, float length, float height = 0);
SceneObject& water(Engine& e, Transform& parent, float zStart, float length);

// Scenery beside the track.
SceneObject& scenery(Engine& e, Transform& parent, std::string_view name, float z, float x, Vec3 size,
                     std::string_view material);
SceneObject& windmill(Engine& e, Transform& parent, float z, float x);

}  // namespace trackpieces
