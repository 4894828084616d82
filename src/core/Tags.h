#pragma once

#include "platform/engine/present/Camera.h"

#include <string_view>

// The tags the game compares, as the scenes carry them: the scene builders set them and
// the components and the command test for them, all through these names.
namespace Tags {
// The engine's own: the camera it draws and picks through.
inline constexpr std::string_view MainCamera = velmora::Camera::kMainCameraTag;

// The runner and the track under it.
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Ground = "Ground";
inline constexpr std::string_view Fluid = "Fluid";

// Hazards: a low obstacle (harmless while the power key lasts), a fence, a beam to roll
// under.
inline constexpr std::string_view Obstacle = "Obstacle";
inline constexpr std::string_view ObstacleNew = "ObstacleNew";
inline constexpr std::string_view SlideObstacle = "SlideObstacle";

// Pickups.
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view lifeKey = "lifeKey";
inline constexpr std::string_view powerKey = "powerKey";
inline constexpr std::string_view Key = "Key";
inline constexpr std::string_view Magnet = "Magnet";
inline constexpr std::string_view Booster = "Booster";

// Volumes across the track: where travelling obstacles may not stay, where the power key
// jumps by itself, and where the weather turns.
inline constexpr std::string_view Wood = "Wood";
inline constexpr std::string_view autoJump = "autoJump";
inline constexpr std::string_view skyDesert = "skyDesert";
inline constexpr std::string_view skyDesertStop = "skyDesertStop";
inline constexpr std::string_view snowFallTrigger = "snowFallTrigger";
inline constexpr std::string_view snowStopTrigger = "snowStopTrigger";
}  // namespace Tags
