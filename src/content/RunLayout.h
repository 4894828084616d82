#pragma once

#include "core/TrackGeometry.h"
#include "platform/engine/base/Math.h"

// Where the game scene puts things, and the physics the run is tuned for.
//
// The track runs along +z on a surface at y = -4, so that a coin pulled by the magnet
// (which draws coins to y = -2) meets the runner's collider, which spans y = -4 to -1.
// The segment length, the lanes and the track's width are the track's own (TrackGeometry);
// the steered model may go to +-25, and the track is solid to +-30 everywhere except over
// the river's chasm, where only the causeway is left.
//
// Physics. World gravity is 250 down (set by the game scene) and the runner weighs 24 with
// no drag: the jump's 90000 of force over one 0.02 s step gives 90000 x 0.02 / 24 = 75 up,
// so a jump lasts 2 x 75 / 250 = 0.6 s and rises 75^2 / 500 = 11.25. The runner's feet
// stay above a low obstacle (its top 4.6 above the track) for 0.46 s, 41 units at the
// start speed, and it is down again well within the 0.9 s after which the landing sound
// checks for ground.
// Off the track the runner falls from -4 to -4000 in sqrt(2 x 3996 / 250) = 5.7 s.
//
// Ground. Each piece of track is one flat mesh quad: a sphere running over one face never
// meets an edge, where Bullet would tilt the contact and throw a fast runner into the air.
// The whole segment rises by 0.5 from the start of its lead-in to its end, so that a
// runner on the tail of the segment behind, which is higher there, never touches the
// start of the next one; when the segment behind is moved ahead, the runner drops half a
// unit onto the middle of a face. No runner ever crosses an edge in the run's direction.
//
// Contacts. The runner is tested where it stands at each physics step (discrete), which
// keeps it on the ground at any speed; instead of sweeping, everything it must not pass is
// long enough along z. At 300 units per second a step covers 6; the runner is 4 long and
// the shortest volume (a coin, a fence, a beam) 3, so every volume overlaps the runner at
// one step at least.
//
// Distance. The chase camera starts at z = -1178, which the counter shows as 0; the first
// run's start point keeps the opening view's camera exactly there.
namespace runlayout {

inline constexpr float kGravity = 250;
inline constexpr float kRunnerMass = 24;
inline constexpr float kRunnerDrag = 0;

inline constexpr float kSurfaceY = -4;
// The ground's rise over a segment and its lead-in, centred on kSurfaceY.
inline constexpr float kGroundRise = 0.5f;
inline constexpr float kPickupY = -2;  // centres of coins and pickups
// Foot of every trigger volume standing on the track: clear of the ground's highest point,
// so that volumes that move with a body of their own never rub against the ground.
inline constexpr float kTriggerFloor = kSurfaceY + kGroundRise / 2 + 0.35f;

// Across the track: its lanes, its width and the causeway's.
using TrackGeometry::kCausewayHalfWidth;
using TrackGeometry::kLanes;
using TrackGeometry::kTrackHalfWidth;

// The two segments: each one's position is its start along z, and its ground reaches back
// over the last stretch of the segment before it, since that one is moved ahead while the
// runner still has 150 of it to run.
using TrackGeometry::kSegmentLength;
inline constexpr float kGroundLeadIn = 250;
inline constexpr float kFirstSegmentZ = -1200;
// No pickups or hazards on the first stretch of a segment: the runner starts there.
inline constexpr float kRunway = 500;
inline constexpr float kContentEnd = 4550;

// Height of a segment's ground at z along it.
constexpr float groundY(float z) {
  return kSurfaceY - kGroundRise / 2 + kGroundRise * (z + kGroundLeadIn) / (kSegmentLength + kGroundLeadIn);
}

// Start points: the first run after launch and every later one. The rider sits 4.5 above
// the runner's origin; the opening view puts the camera 1.43 behind it.
inline constexpr velmora::Vec3 kPlayerStartPos{0, kSurfaceY, -1176.57f};
inline constexpr velmora::Vec3 kPlayerPos2{0, kSurfaceY, -1150};
inline constexpr velmora::Vec3 kCameraStart{8, 4.5f, -1178};

// Runner model: the steered model sits 2 above the runner's origin and rolls on a solid
// sphere of radius 2, its one collider, so that every volume meets the runner once. The
// rider sits 2.5 above the model.
inline constexpr velmora::Vec3 kModelOffset{0, 2, 0};
inline constexpr float kRunnerRadius = 2;
inline constexpr velmora::Vec3 kRiderOffset{0, 2.5f, 0};

// Pieces.
inline constexpr float kCoinRadius = 1.5f;
inline constexpr float kCoinSpacing = 12;
inline constexpr float kPickupRadius = 1.6f;
inline constexpr velmora::Vec3 kLowObstacleSize{8, 4, 4};
inline constexpr velmora::Vec3 kFenceSize{8, 3, 3};
inline constexpr velmora::Vec3 kRockSize{7, 6, 6};
inline constexpr velmora::Vec3 kBeamSize{9, 30, 3};
inline constexpr velmora::Vec3 kCrateWallSize{8, 14, 8};
inline constexpr float kVolumeWidth = 60;
inline constexpr float kVolumeHeight = 40;
inline constexpr float kAnimalMass = 0.4f;
inline constexpr float kAnimalRadius = 1.5f;

}  // namespace runlayout
