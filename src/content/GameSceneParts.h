#pragma once

#include "platform/engine/base/Math.h"

#include <string_view>

namespace velmora {
class App;
class Engine;
class GuiText;
class GuiTexture;
class Resources;
class SceneObject;
class Transform;
}  // namespace velmora

class LoopTrackCs;
class SmoothFollowCs;

// The parts the game scene is put together from.
namespace gamescene {

// A GUI texture authored at `size` pixels for the 1920-wide design screen, anchored at
// `anchor` (screen fractions; z orders overlapping textures).
velmora::GuiTexture& guiTexture(velmora::Engine& e, std::string_view name, velmora::Transform* parent,
                                velmora::Vec3 anchor, velmora::Vec2 size);
velmora::GuiText& guiText(velmora::Engine& e, std::string_view name, velmora::Transform* parent, velmora::Vec3 anchor);

// The try-again, pause and save-me boards, the tutorial overlay and the object lit when a
// save-me is declined, handed to the track loop.
void buildBoards(velmora::Engine& e, LoopTrackCs& loop);
// The run's display (distance, coins, magnet icon), the camera buttons and the pause
// button, handed to the chase camera.
void buildRunDisplay(velmora::Engine& e, SmoothFollowCs& chase);

void buildGameScene(velmora::App& app);
// The stand-alone pause board of the scene "PauseScreen".
void buildPauseScreen(velmora::Engine& e);
void registerRunnerTemplates(velmora::Resources& resources);

}  // namespace gamescene
