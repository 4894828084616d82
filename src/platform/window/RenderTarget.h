#pragma once

#include "platform/engine/objects/Resources.h"

#include <memory>
#include <string>

namespace velmora {

// A framebuffer of its own (colour and depth) in the current OpenGL context, for a
// picture of the game at its own screen size whatever the window's size.
class RenderTarget {
 public:
  // Nothing, and `error` set, when the driver refuses that size.
  static std::unique_ptr<RenderTarget> create(int width, int height, std::string* error);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Binds it for drawing and reading.
  void bind() const;
  // Its pixels, top row first, opaque.
  Texture read(std::string name) const;

 private:
  RenderTarget() = default;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// The pixels of the bound framebuffer, top row first, opaque.
Texture readFramebuffer(int width, int height, std::string name);

}  // namespace velmora
