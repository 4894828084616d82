#pragma once

#include "platform/engine/objects/Resources.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

class Engine;
class Font;
class GuiLayout;
class OffscreenContext;
class RenderTarget;
class SceneRenderer;

// Pictures and dumps of a running game without a window: a picture is the frame the
// window would show, drawn off-screen at the engine's screen size; a dump is the scene as
// JSON (see describeScene). The off-screen context is made on the first picture, so a
// play that takes none never touches the graphics.
class SceneCapture {
 public:
  SceneCapture();
  ~SceneCapture();
  SceneCapture(const SceneCapture&) = delete;
  SceneCapture& operator=(const SceneCapture&) = delete;

  // Whether pictures can be taken here; `error` says what is missing.
  bool canDraw(Engine& engine, std::string* error);
  // The current frame's pixels, top row first.
  std::optional<Texture> picture(Engine& engine, std::string* error);
  bool screenshot(Engine& engine, const std::filesystem::path& file, std::string* error);
  bool dump(Engine& engine, const std::filesystem::path& file, std::string* error);
  // How the pictures lay the GUI out; null before the first picture.
  const GuiLayout* layout() const;

 private:
  bool ready(Engine& engine, std::string* error);

  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<Font> regular_, bold_;  // for dumps, which need no graphics
  bool fontsLoaded_ = false;
};

// Writes a picture as PNG, or sets `error`.
bool writePicture(const Texture& picture, const std::filesystem::path& file, std::string* error);
// Writes a scene dump of the engine, laid out with the layout's fonts.
bool writeSceneDump(Engine& engine, const GuiLayout& layout, const std::filesystem::path& file, std::string* error);

}  // namespace velmora
