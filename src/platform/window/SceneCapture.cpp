/*
 * Takes pictures and scene dumps of an engine, building the graphics on demand. A picture passes
 * through ready, which supplies context, renderer and target, then is rendered, read back and, for
 * a screenshot, written as PNG. A dump needs only a GUI layout: the renderer's if there is one,
 * otherwise one made from fonts loaded here.
 */
#include "platform/window/SceneCapture.h"

#include "platform/engine/Engine.h"
#include "platform/net/ImageCodec.h"
#include "platform/window/Font.h"
#include "platform/window/GuiLayout.h"
#include "platform/window/OffscreenContext.h"
#include "platform/window/RenderTarget.h"
#include "platform/window/SceneDescription.h"
#include "platform/window/SceneRenderer.h"

#include <fstream>

namespace velmora {

SceneCapture::SceneCapture() = default;

SceneCapture::~SceneCapture() {
  // The renderer's and the target's graphics objects go while their context is current.
  if (context_) context_->makeCurrent();
  // The context must go last, because the other two delete OpenGL objects through it.
  renderer_.reset();
  target_.reset();
  context_.reset();
}

// Creates what is missing and keeps it for later calls. A context that fails to open is tried
// again next time, while a renderer that failed to start is kept and its error reported again by
// the second check.
bool SceneCapture::ready(Engine& engine, std::string* error) {
  const int w = engine.screen().width(), h = engine.screen().height();
  if (!context_) {
    context_ = OffscreenContext::create(error);
    if (!context_) return false;
    renderer_ = std::make_unique<SceneRenderer>();
    if (!renderer_->ok()) {
      if (error) *error = "the drawing would not start: " + renderer_->error();
      return false;
    }
    if (!renderer_->warning().empty()) engine.log().warn("{}", renderer_->warning());
  }
  context_->makeCurrent();
  if (!renderer_->ok()) {
    if (error) *error = "the drawing would not start: " + renderer_->error();
    return false;
  }
  // A target is tied to its size, so a changed engine screen size gets a new one.
  if (!target_ || target_->width() != w || target_->height() != h) {
    target_ = RenderTarget::create(w, h, error);
    if (!target_) return false;
  }
  return true;
}

// The pointer belongs to the renderer and must not outlive this object.
const GuiLayout* SceneCapture::layout() const { return renderer_ ? &renderer_->layout() : nullptr; }

bool SceneCapture::canDraw(Engine& engine, std::string* error) { return ready(engine, error); }

std::optional<Texture> SceneCapture::picture(Engine& engine, std::string* error) {
  if (!ready(engine, error)) return std::nullopt;
  target_->bind();
  renderer_->render(engine, target_->width(), target_->height());
  return target_->read("screenshot");
}

bool SceneCapture::screenshot(Engine& engine, const std::filesystem::path& file, std::string* error) {
  std::optional<Texture> p = picture(engine, error);
  return p && writePicture(*p, file, error);
}

bool SceneCapture::dump(Engine& engine, const std::filesystem::path& file, std::string* error) {
  if (renderer_) return writeSceneDump(engine, renderer_->layout(), file, error);
  if (!fontsLoaded_) {
    // Set before loading, so a missing font is tried and warned about once rather than on every
    // dump.
    fontsLoaded_ = true;
    std::string why;
    regular_ = Font::load(kRegularFontFile, &why);
    if (!regular_) engine.log().warn("{}; the dump's texts have no size", why);
    bold_ = Font::load(kBoldFontFile);
  }
  return writeSceneDump(engine, GuiLayout(regular_.get(), bold_.get()), file, error);
}

bool writePicture(const Texture& picture, const std::filesystem::path& file, std::string* error) {
  std::string why;
  if (writePng(picture, file, &why)) return true;
  if (error) *error = "screenshot: " + why;
  return false;
}

bool writeSceneDump(Engine& engine, const GuiLayout& layout, const std::filesystem::path& file, std::string* error) {
  std::ofstream out(file, std::ios::out | std::ios::trunc);
  // Invalid UTF-8 in names or texts is replaced in the output; the strict handler would throw
  // instead.
  if (out) out << describeScene(engine, layout).dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
  // Flushing before the test brings out late write errors; a file that never opened fails here as
  // well.
  if (out.flush()) return true;
  if (error) *error = "cannot write the scene dump " + file.string();
  return false;
}

}  // namespace velmora
