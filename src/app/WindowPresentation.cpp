// The presentation module: the desktop window, off-screen pictures and scene dumps, built
// as a module beside the command (see Presentation.h). It uses the running command's
// engine, which the command exports, rather than a copy of its own.
#include "app/Presentation.h"
#include "platform/window/GameWindow.h"
#include "platform/window/SceneCapture.h"

namespace velmora::cli {
namespace {

class WindowPresentation final : public Presentation {
 public:
  bool openWindow(App& app, bool playerInput, std::string* error) override {
    GameWindow::Options look;
    look.playerInput = playerInput;
    window_ = GameWindow::open(app, look, error);
    return window_ != nullptr;
  }
  bool windowOpen() const override { return window_ != nullptr; }
  InputSource& windowInput() override { return window_->input(); }
  bool pollEvents() override { return window_->pollEvents(); }
  int framesDue() override { return window_->framesDue(); }
  void present() override { window_->present(); }
  void closeWindow() override { window_.reset(); }

  bool canDraw(Engine& engine, std::string* error) override { return scenes_.canDraw(engine, error); }
  bool screenshot(Engine& engine, const std::filesystem::path& file, std::string* error) override {
    return window_ ? window_->screenshot(file, error) : scenes_.screenshot(engine, file, error);
  }
  bool dump(Engine& engine, const std::filesystem::path& file, std::string* error) override {
    return scenes_.dump(engine, file, error);
  }

 private:
  SceneCapture scenes_;
  std::unique_ptr<GameWindow> window_;
};

}  // namespace
}  // namespace velmora::cli

extern "C" __attribute__((visibility("default"))) velmora::cli::Presentation* velmora_make_presentation(
    int interfaceVersion) {
  if (interfaceVersion != velmora::cli::kPresentationInterfaceVersion) return nullptr;
  return new velmora::cli::WindowPresentation();
}
