#pragma once

namespace velmora {
class App;
}

// The older screens, reached from one another and from the stand-alone pause screen:
// the main menu "Menu", the swipe character selection "characterSelection", the store
// page "StorePage", the menu's extras page "menu" (turntable, slider, more-games icon)
// and its settings page "Settings".
void registerOlderScreens(velmora::App& app);
