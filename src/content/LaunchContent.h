#pragma once

namespace velmora {
class App;
}

// The first scene the game opens, "Launch": the ad controller, which stays for the whole
// game, the game-services identifiers, and a loading caption that leads on to the menu.
void registerLaunchContent(velmora::App& app);
