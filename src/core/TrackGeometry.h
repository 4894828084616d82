#pragma once

#include <array>

// The shape of the endless track, which the scene builders lay out and the run's
// components (and the command's pilot) count on: the track runs along +z in segments of
// one length, leap-frogged by the track loop, with three lanes across it.
namespace TrackGeometry {

// Each segment's position is its start along z; the next one begins this far on.
inline constexpr float kSegmentLength = 4766;

// The x positions of lanes 0, 1 and 2; obstacles and the track loop keep them as whole
// numbers.
inline constexpr std::array<int, 3> kLaneX = {10, 0, -10};
inline constexpr std::array<float, 3> kLanes = {static_cast<float>(kLaneX[0]), static_cast<float>(kLaneX[1]),
                                                static_cast<float>(kLaneX[2])};

// The track is solid to +-30 across, except where a theme leaves only the causeway, 12
// wide, down its middle.
inline constexpr float kTrackHalfWidth = 30;
inline constexpr float kCausewayHalfWidth = 6;

}  // namespace TrackGeometry
