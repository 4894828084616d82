#pragma once

#include "platform/engine/base/Math.h"
#include "platform/window/GlApi.h"

#include <vector>

namespace velmora {

// A vertex of the world: position and normal.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

// Triangles in GPU memory, drawn with glDrawArrays.
class GpuMesh {
 public:
  GpuMesh() = default;
  explicit GpuMesh(const std::vector<MeshVertex>& triangles);
  ~GpuMesh();
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void draw(GLenum mode = GL_TRIANGLES) const;
  GLsizei vertexCount() const { return count_; }

 private:
  void release();
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLsizei count_ = 0;
};

// The shapes the world is drawn with, as triangle lists around the origin.
namespace meshes {
// A cube from -0.5 to 0.5.
std::vector<MeshVertex> cube();
// A sphere of radius 1.
std::vector<MeshVertex> sphere(int slices = 20, int stacks = 12);
// An open cylinder of radius 1 from y = -1 to y = 1.
std::vector<MeshVertex> cylinder(int slices = 20);
// Flat-shaded triangles of an indexed mesh (three indices each; stray ones skipped).
std::vector<MeshVertex> triangles(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices);
}  // namespace meshes

}  // namespace velmora
