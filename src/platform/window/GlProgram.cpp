/*
 * Compiles a vertex and a fragment shader and links them into a program. The id is stored only
 * after every step has succeeded, so zero means failure, with the reason in error_. Construction
 * and destruction need a current GL context.
 */
#include "platform/window/GlProgram.h"

#include <vector>

namespace velmora {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint length = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing zero. At least one zeroed byte is kept, so an empty
  // log still reads as a string.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  glDeleteShader(s);
  return 0;
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error_);
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, error_) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error_ = std::string("link: ") + log;
    glDeleteProgram(p);
    return;
  }
  id_ = p;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

}  // namespace velmora
