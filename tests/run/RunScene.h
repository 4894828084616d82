#pragma once

#include "platform/engine/base/Math.h"

namespace velmora {
class App;
}  // namespace velmora

// A game scene for the run's tests, wired by hand from the run's own components
// (RunScene.cpp): the track loop with two bare segments, the start points, the chase
// camera with its light and weather, the run's sounds, the run display and the in-run
// boards, and the runner templates "Player1" ... "Player7". Each segment is flat ground
// with five themes that hold one block each, well beside the track, so nothing lies in
// the runner's way but what a test puts there.
namespace runtest {

// The ground's top, where the runner's origin runs.
inline constexpr float kSurfaceY = -4;
inline constexpr float kFirstSegmentZ = -1200;
// Start points of the first run after launch and of every later one; the first keeps the
// opening view's camera on the track's start.
inline constexpr velmora::Vec3 kPlayerStartPos{0, kSurfaceY, -1176.57f};
inline constexpr velmora::Vec3 kPlayerPos2{0, kSurfaceY, -1150};

// Registers "Game" (the scene above), an empty "LoadingScene" to leave through and the
// runner templates.
void registerRunScenes(velmora::App& app);

}  // namespace runtest
