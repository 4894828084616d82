/*
 * Builds a framebuffer from two renderbuffers, colour and depth, and copies framebuffer pixels
 * back into a Texture. Creation, binding and reading act on the current OpenGL context, and so
 * does the destructor, so that context must be current for all of them. A picture is made by
 * binding the target, drawing, then reading.
 */
#include "platform/window/RenderTarget.h"

#include "platform/window/GlApi.h"

#include <cstring>

namespace velmora {

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height, std::string* error) {
  std::unique_ptr<RenderTarget> t(new RenderTarget);
  t->width_ = width;
  t->height_ = height;
  glGenFramebuffers(1, &t->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
  glGenRenderbuffers(1, &t->color_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  // Completeness is the one check made on the size and formats; on failure the unique_ptr deletes
  // whatever was generated.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    if (error) *error = "no framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return nullptr;
  }
  return t;
}

RenderTarget::~RenderTarget() {
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

void RenderTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

// Binding first makes the read independent of what was bound before, and leaves this target bound
// afterwards.
Texture RenderTarget::read(std::string name) const {
  bind();
  return readFramebuffer(width_, height_, std::move(name));
}

// Reads from the lower left corner of whatever framebuffer is bound, four bytes a pixel, then
// turns the rows over in place.
Texture readFramebuffer(int width, int height, std::string name) {
  Texture t;
  t.name = std::move(name);
  t.width = width;
  t.height = height;
  t.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows are packed without padding, to match the buffer size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  // OpenGL reads from the bottom row up; pictures start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows in pairs from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row
  // 2 stays where it is.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = t.rgba.data() + static_cast<size_t>(y) * row;
    std::uint8_t* b = t.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The picture is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < t.rgba.size(); i += 4) t.rgba[i] = 255;
  return t;
}

}  // namespace velmora
