#pragma once

namespace velmora {
class App;
}

// The first scene the game opens, "Launch": the services that stay for the whole game
// (the ad controller, the purchase manager, the achievements, the event dispatcher, the
// click-sound player, analytics, the configuration and promotions) and the menu image,
// which leads on to the menu the way the configuration document says.
void registerLaunchContent(velmora::App& app);
