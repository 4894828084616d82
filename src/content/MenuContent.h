#pragma once

namespace velmora {
class App;
class Engine;
class SceneObject;
}  // namespace velmora

// The menu scene "HorseSelection": the horse line-up along the camera's path, the
// screen's boards and buttons, the watch-to-unlock and coin-video buttons, the click-sound
// player, the (inactive) start-up splash and the exit page on the back key.
void registerMenuContent(velmora::App& app);

// The click-sound player, kept across scene loads; the first one of the game stays and a
// later one removes itself.
velmora::SceneObject& buildClickSoundPlayer(velmora::Engine& engine);

// The purchase manager on an object of its own, kept across scene loads. Place it in a
// scene that opens once per launch; a second one stands down.
velmora::SceneObject& buildPurchaseManager(velmora::Engine& engine);

// The start-up splash with its progress image, inactive until someone enables it; from
// then on it is kept across scene loads.
velmora::SceneObject& buildSplash(velmora::Engine& engine);
