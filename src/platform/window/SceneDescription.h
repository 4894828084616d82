#pragma once

#include "platform/engine/base/Trace.h"

#include <string>

namespace velmora {

class Component;
class Engine;
class GuiLayout;

// What a scene holds, in words a person reads: for the scene dump and the inspector.

// The component's class name, without the engine's namespace ("GuiTexture", "LoopTrackCs").
std::string componentTypeName(const Component& component);

// {"type", "enabled", and the main fields of the engine's own kinds of component: a
// renderer's material and colour, a collider's shape, a body's mass and velocity, a GUI
// texture's rectangle, a text's text, a camera's field of view, ...}.
Json describeComponent(const Component& component);

// The whole scene: the clock, the screen, the camera's pose and field of view, the render
// settings, every object (active or not) with its world pose, tag and components, and what
// the GUI puts where (rectangles in pixels from the bottom left, with their texts).
Json describeScene(Engine& engine, const GuiLayout& layout);

}  // namespace velmora
