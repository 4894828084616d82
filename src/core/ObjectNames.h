#pragma once

#include <array>
#include <string_view>

// Names of the scene objects the game finds or tells apart by name, as the scene builders
// give them.
namespace ObjectNames {
// The runner the track loop creates, and the rider inside it that the cameras follow.
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view QZ = "QZ";
// Where the first run after launch starts, and every later one.
inline constexpr std::string_view PlayerStartPos = "PlayerStartPos";
inline constexpr std::string_view PlayerPos2 = "PlayerPos2";
// The solid crate wall: untagged, the runner dies on the contact with it by its name.
inline constexpr std::string_view Box005 = "Box005";
// The child of a bobbing boulder that marks its foot.
inline constexpr std::string_view SmashBoxAttacher = "SmashBoxAttacher";
// The chase camera's two view buttons.
inline constexpr std::string_view changePosition = "changePosition";
inline constexpr std::string_view changeTopPosition = "changeTopPosition";
// The 3D home button of the older store and settings screens.
inline constexpr std::string_view Home = "Home";

// The runner templates of horses 1 to 7; a run started without a choice rides the first.
inline constexpr std::array<std::string_view, 7> runnerTemplates = {"Player1", "Player2", "Player3", "Player4",
                                                                    "Player5", "Player6", "Player7"};
inline constexpr std::string_view defaultRunner = runnerTemplates[0];
}  // namespace ObjectNames
