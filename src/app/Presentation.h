#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {
class App;
class Engine;
class InputSource;
}  // namespace velmora

namespace velmora::cli {

// What the command shows of the game beyond its report: the desktop window, pictures of
// frames drawn off-screen, and scene dumps. Its code and the graphics libraries it needs
// (SDL, OpenGL, EGL, X11) live in a module beside the command, loaded only by a play that
// asks for one of them, so that a headless play never maps them.
class Presentation {
 public:
  virtual ~Presentation() = default;

  // Opens the desktop window over the game; false with the cause when there is no
  // display or no OpenGL 3.3 core context.
  virtual bool openWindow(App& app, bool playerInput, std::string* error) = 0;
  virtual bool windowOpen() const = 0;
  // The window's mouse and keys, to be the game's input source. Only with a window.
  virtual InputSource& windowInput() = 0;
  // Takes the desktop's events; false once the window has been closed.
  virtual bool pollEvents() = 0;
  // Game frames to run before the next picture (see GameWindow::framesDue).
  virtual int framesDue() = 0;
  virtual void present() = 0;
  virtual void closeWindow() = 0;

  // Whether pictures can be drawn off-screen here; `error` says what is missing.
  virtual bool canDraw(Engine& engine, std::string* error) = 0;
  // The current frame as PNG: the window's picture when one is open, else drawn off-screen.
  virtual bool screenshot(Engine& engine, const std::filesystem::path& file, std::string* error) = 0;
  virtual bool dump(Engine& engine, const std::filesystem::path& file, std::string* error) = 0;
};

// The module's one entry point, with C linkage so it is found by name: a new
// presentation, or null when the module was built for another version of this interface.
inline constexpr int kPresentationInterfaceVersion = 1;
inline constexpr const char* kPresentationEntryPoint = "velmora_make_presentation";
using MakePresentation = Presentation* (*)(int interfaceVersion);

// The module's file: lib/velmora/ under the folder above the command's own, in the build
// tree as where it is installed (bin/velmora beside lib/velmora/).
std::filesystem::path presentationModulePath();
// Loads the module (once; it stays loaded for the life of the process) and makes a
// presentation; null and `error` set when the module is missing or does not fit.
std::unique_ptr<Presentation> loadPresentation(std::string* error);

}  // namespace velmora::cli
