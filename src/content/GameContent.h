#pragma once

namespace velmora {
class App;
}

// Registers every scene and template of the game with the App's scene manager and
// resources, and sets the game's scene values that come from the deployment settings.
void registerGameContent(velmora::App& app);
