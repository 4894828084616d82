/*
 * Opens a windowless OpenGL context in stages: find the surfaceless platform, start its display,
 * choose desktop OpenGL, create the context and make it current on the calling thread. The
 * half-built object owns what has been obtained so far, so an early return on failure lets the
 * destructor release it. Later users call makeCurrent before they issue OpenGL calls.
 */
#include "platform/window/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace velmora {

struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "no off-screen OpenGL: " + what;
    return nullptr;
  };
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // Client extensions are asked for without a display, before any exists; a null answer means this
  // EGL cannot list them and counts as no support.
  if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
    return fail("EGL has no surfaceless platform (install Mesa's EGL driver, libegl-mesa0)");
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");

  std::unique_ptr<OffscreenContext> c(new OffscreenContext);
  c->egl_ = std::make_unique<Egl>();
  Egl& egl = *c->egl_;
  egl.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (egl.display == EGL_NO_DISPLAY || !eglInitialize(egl.display, &major, &minor))
    return fail("the surfaceless display would not start");
  // This must come before eglCreateContext, because the bound API decides which kind of context is
  // made and EGL's default is OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL does not offer desktop OpenGL");
  const EGLint attributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  egl.context = eglCreateContext(egl.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (egl.context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 core context");
  if (!eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl.context))
    return fail("the context would not become current");
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
  // Unbinding comes first, since EGL puts off destroying a context for as long as it is current.
  eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (egl_->context != EGL_NO_CONTEXT) eglDestroyContext(egl_->display, egl_->context);
  // The display stays up: EGL has one per platform for the whole process (a later
  // context gets the same one back), and terminating it unloads Mesa's driver without
  // all that the driver took being given back.
}

void OffscreenContext::makeCurrent() { eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context); }

}  // namespace velmora
