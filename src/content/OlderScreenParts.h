#pragma once

#include "platform/engine/base/Math.h"

#include <string_view>

namespace velmora {
class Engine;
class GuiTexture;
class SceneObject;
class Transform;
}  // namespace velmora

// What the older screens are put together from.
namespace olderscreens {

// The scene's main camera at `at`, looking along +z unless a target is given.
velmora::SceneObject& camera(velmora::Engine& e, velmora::Vec3 at);
// A world object drawn with its own material, with a box to be pressed when `size` is
// given.
velmora::SceneObject& prop(velmora::Engine& e, std::string_view name, velmora::Transform* parent, velmora::Vec3 at,
                           velmora::Vec3 size = {0, 0, 0});
// A GUI texture anchored at `anchor` (screen fractions), its inset left to the screen's
// component, drawn at `alpha`.
velmora::GuiTexture& button(velmora::Engine& e, std::string_view name, velmora::Vec3 anchor, float alpha = 0.5f);
// The sound button: a GUI texture with the mute component on it.
velmora::GuiTexture& soundButton(velmora::Engine& e, std::string_view name, velmora::Vec3 anchor, float alpha = 0.5f);

void buildMainMenu(velmora::Engine& e);
void buildCharacterSelection(velmora::Engine& e);
void buildStorePage(velmora::Engine& e);
void buildExtrasPage(velmora::Engine& e);
void buildSettingsPage(velmora::Engine& e);

}  // namespace olderscreens
