#pragma once

#include "platform/window/GlApi.h"

#include <string>

namespace velmora {

// A linked vertex + fragment shader program. A compile or link failure is kept as text:
// drawing with a program that failed draws nothing.
class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return id_ != 0; }
  const std::string& error() const { return error_; }
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
  std::string error_;
};

}  // namespace velmora
