#pragma once

namespace velmora {
class Resources;
}

// The colours of the game's materials: what each thing looks like in a window or a
// screenshot (coins gold, keys and magnets their own colours, each theme's ground, the
// three skies). Set before any scene is built, since each renderer takes its own copy of
// its material. Nothing in the game reads them.
void registerLooks(velmora::Resources& resources);
