#pragma once

namespace velmora {
class App;
}

// Registers the game scene "Game", the runner templates "Player1" ... "Player7" and the
// stand-alone pause board "PauseScreen".
void registerRunContent(velmora::App& app);
