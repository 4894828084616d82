#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class App;
class InputSource;

// The game on a desktop: an SDL window with an OpenGL 3.3 core context showing every
// frame as SceneRenderer draws it, the mouse and keys as the phone's touch and tilt (see
// WindowInput), and the inspector over it (F1). P suspends the app as the phone's home
// button would and brings it back; closing the window ends the play.
//
// The caller runs the frames: each picture, it asks how many game frames are due
// (framesDue: frames keep to 60 per second of the wall clock, times the inspector's time
// scale, and none while paused), runs them, and presents.
class GameWindow {
 public:
  struct Options {
    std::string title = "Velmora";
    // The person's mouse and keys drive the game; off, the window only shows it (the
    // autoplay bot or a script plays) and takes just its own keys.
    bool playerInput = true;
  };

  // Nothing, and `error` set, when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<GameWindow> open(App& app, const Options& options, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The person's input, to be the game's input source.
  InputSource& input();
  // Takes the desktop's events; false once the window has been closed.
  bool pollEvents();
  // Game frames to run before the next picture; waits until at least one is due, unless
  // the play is paused (then none, after a short wait, so the inspector stays live).
  int framesDue();
  // Draws the frame and the inspector and shows them.
  void present();
  // The game's current frame as a picture of its own screen size, written as PNG.
  bool screenshot(const std::filesystem::path& file, std::string* error);

  bool inspectorShown() const;
  bool suspended() const;

 private:
  struct Parts;
  explicit GameWindow(App& app);
  std::unique_ptr<Parts> parts_;
};

}  // namespace velmora
