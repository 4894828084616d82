#pragma once

#include <memory>
#include <string>

namespace velmora {

// An OpenGL 3.3 core context with no window and no display server: EGL on Mesa's
// surfaceless platform. This is how a screenshot is taken on a machine that shows
// nothing (a build server, a terminal over ssh); it draws only into framebuffers of its
// own (see RenderTarget).
class OffscreenContext {
 public:
  // Nothing, and `error` set, when the machine has no such EGL (no Mesa EGL driver).
  static std::unique_ptr<OffscreenContext> create(std::string* error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void makeCurrent();

 private:
  OffscreenContext() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
};

}  // namespace velmora
