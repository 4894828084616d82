#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/window/GuiLayout.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Engine;
class Font;
class GlProgram;
class GpuMesh;
class MeshCollider;
class SceneObject;
struct Texture;

// Draws what an engine holds, as one frame, into the framebuffer that is bound: the world
// through the main camera and then the GUI over it. Needs a current OpenGL 3.3 core
// context for its whole life; it only reads the game.
//
// The world: every shown renderer with its object's world pose, as the shapes of the
// object's colliders (boxes, spheres, capsules, meshes) or, without any, as a unit cube
// scaled by the object; in its material's colour, lit by the scene's directional light
// and its ambient light, fading into the sky's colour with the fog. Playing particle
// systems are points. The GUI: see GuiLayout.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False when the shaders would not build on this driver; `error` says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // What is missing without stopping the drawing (a font file), or empty.
  const std::string& warning() const { return warning_; }

  // The engine's screen, scaled to a framebuffer of width x height pixels, or to that
  // part of it from (x, y) (OpenGL's window coordinates, from the bottom left).
  void render(Engine& engine, int width, int height) { render(engine, 0, 0, width, height); }
  void render(Engine& engine, int x, int y, int width, int height);
  // Colliders of this object drawn as wireframes over the world (the inspector's choice).
  void setHighlight(SceneObject* object) { highlight_ = object; }

  const GuiLayout& layout() const { return layout_; }

 private:
  struct Gl;
  struct Draw;

  void drawWorld(Engine& engine, float aspect);
  void drawParticles(Engine& engine, const Mat4& viewProjection, float pixelsPerUnitAtOne);
  void drawHighlight(const Mat4& viewProjection);
  void drawGui(Engine& engine);
  const GpuMesh& meshFor(const MeshCollider& collider);
  unsigned imageTexture(const Texture& texture);

  std::unique_ptr<Gl> gl_;
  std::unique_ptr<Font> regular_;
  std::unique_ptr<Font> bold_;
  GuiLayout layout_;
  std::string error_;
  std::string warning_;
  Ref<SceneObject> highlight_;
  std::vector<GuiDrawItem> items_;
  std::vector<Draw> draws_;
  std::vector<float> scratch_;
  int viewportW_ = 1, viewportH_ = 1;
};

}  // namespace velmora
