#pragma once

#include "platform/engine/base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
class App;
class Engine;
class SceneObject;
}  // namespace velmora

// What the demo scenes are put together from.
namespace demoscene {

// The scene's main camera at `position`, looking at `target`.
velmora::SceneObject& camera(velmora::Engine& e, velmora::Vec3 position, velmora::Vec3 target);
// A static box whose top is at `topY`, `size` wide and deep, centred on x and z.
velmora::SceneObject& ground(velmora::Engine& e, std::string name, float topY, velmora::Vec3 center,
                             velmora::Vec3 size);

// A unit cube around its origin as a triangle mesh, faces turned outwards.
struct Mesh {
  std::vector<velmora::Vec3> vertices;
  std::vector<std::uint32_t> indices;
};
Mesh unitCube();

void registerPhysicsDemos(velmora::App& app);
void registerHorseDemos(velmora::App& app);

}  // namespace demoscene
