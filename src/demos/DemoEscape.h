#pragma once

namespace velmora {
class Engine;
}

// The way back from every physics demo: a red line at the bottom of the screen says how,
// and the escape key takes the player to the demo selection.
namespace demoescape {

inline constexpr const char* kLabel = "Press ESC to load demo selection screen";

// In an immediate GUI pass: the red line at (10, screen height - 30, 400, 20).
void drawLabel(velmora::Engine& engine);
// In a frame: loads the demo selection when the escape key went down.
void checkKey(velmora::Engine& engine);

}  // namespace demoescape
