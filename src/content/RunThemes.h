#pragma once

#include "run/Tracks.h"

#include <string_view>

namespace velmora {
class Engine;
class SceneObject;
class Transform;
}  // namespace velmora

// The five looks of a track segment, in the order of their theme numbers. Each builds
// its theme under the segment, switched off; the track loop switches one on.
namespace runthemes {

velmora::SceneObject& buildMeadow(velmora::Engine& e, velmora::Transform& segment);  // 0
velmora::SceneObject& buildDesert(velmora::Engine& e, velmora::Transform& segment);  // 1
velmora::SceneObject& buildRiver(velmora::Engine& e, velmora::Transform& segment);   // 2
velmora::SceneObject& buildSnow(velmora::Engine& e, velmora::Transform& segment);    // 3
velmora::SceneObject& buildQuarry(velmora::Engine& e, velmora::Transform& segment);  // 4

// A theme's root under the segment, and the wide track on both sides of the causeway
// over the given stretch.
velmora::SceneObject& themeRoot(velmora::Engine& e, velmora::Transform& segment, std::string_view name);
void sideGround(velmora::Engine& e, velmora::Transform& theme, float zStart, float zEnd, std::string_view material);

// A whole segment at `z`: its causeway and its five themes, recorded in `tracks`.
velmora::SceneObject& buildSegment(velmora::Engine& e, std::string_view name, float z, Tracks& tracks);

}  // namespace runthemes
