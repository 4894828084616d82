#pragma once

class HorseSelectionTween;

namespace velmora {
class Engine;
}

// The GUI of the horse-selection screen: the menu, selection, settings and store boards,
// the horse cards and price tags, the coin label and icon, and the buy buttons. Each
// texture is placed where its board rests off screen (the menu board's entrance brings
// that one in); the store's buy buttons stand on a rail at the left edge, since no
// button brings the store board in. Sets the screen's fields that the screen does not
// find by name.
void buildMenuBoards(velmora::Engine& engine, HorseSelectionTween& screen);
