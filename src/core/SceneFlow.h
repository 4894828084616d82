#pragma once

#include <string>
#include <string_view>

namespace velmora {
class Engine;
}  // namespace velmora

// The scenes of the game, by the names the scenes are registered and loaded under.
namespace SceneNames {
inline constexpr std::string_view Launch = "Launch";
inline constexpr std::string_view HorseSelection = "HorseSelection";
inline constexpr std::string_view Game = "Game";
inline constexpr std::string_view LoadingScene = "LoadingScene";
inline constexpr std::string_view PauseScreen = "PauseScreen";
// Reached only from the older screens.
inline constexpr std::string_view Menu = "Menu";
inline constexpr std::string_view characterSelection = "characterSelection";
inline constexpr std::string_view StorePage = "StorePage";
inline constexpr std::string_view menu = "menu";
// The older menu's settings page; no screen leads to it.
inline constexpr std::string_view Settings = "Settings";
// The runner set-ups of the two older steering components.
inline constexpr std::string_view CircleLoop = "CircleLoop";
inline constexpr std::string_view RopeSwing = "RopeSwing";
// The demo scenes, apart from the game: the physics demos with their selection screen,
// and the horse locomotion demos.
inline constexpr std::string_view DemoSelection = "DemoSelection";
inline constexpr std::string_view GravityTestScene = "GravityTestScene";
inline constexpr std::string_view ProjectileDemo = "ProjectileDemo";
inline constexpr std::string_view BuoyancyDemo = "BuoyancyDemo";
inline constexpr std::string_view HorseLocomotionDemo = "HorseLocomotionDemo";
inline constexpr std::string_view HorseRootMotionDemo = "HorseRootMotionDemo";
}  // namespace SceneNames

// How the game goes from screen to screen, and what travels along: every change of
// screen after the launch goes through the loading scene, which loads the scene named in
// `levelName`; a run starts with the runner template named in `charSelected`. The menus
// write both and the run reads them, so they live below both. The game knows them as
// `Loading::levelName` and `characterSelTween::charSelected`.
class SceneFlow {
 public:
  // The scene the loading scene loads next.
  static std::string levelName;
  // The runner template of the next run, "Player1" ... "Player7"; empty means "Player1".
  static std::string charSelected;

  // How a screen leaves: names the target in `levelName`, then loads "LoadingScene".
  static void loadThroughLoadingScene(velmora::Engine& engine, std::string_view target);
};
