#pragma once

namespace velmora {
class App;
}

// Registers the game scene "Game" and the runner templates "Player1" ... "Player7".
void registerRunContent(velmora::App& app);
