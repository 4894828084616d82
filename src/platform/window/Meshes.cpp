/*
 * Builds plain triangle lists for simple shapes and indexed meshes, and keeps such a list in a GL
 * vertex buffer for drawing. The functions in meshes need no graphics, while GpuMesh needs a
 * current context to be built, drawn and released. Vertices are not shared between triangles, so
 * three in a row make one triangle, each with its own normal.
 */
#include "platform/window/Meshes.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace velmora {

// glBufferData copies the vertices, so the caller's vector may go afterwards. Shaders must take
// the position at location 0 and the normal at location 1.
GpuMesh::GpuMesh(const std::vector<MeshVertex>& triangles) : count_(static_cast<GLsizei>(triangles.size())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(MeshVertex)), triangles.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() { release(); }

// The source is left with zeros, so its destructor does not delete the GL objects that now belong
// here.
GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)), vbo_(std::exchange(o.vbo_, 0)), count_(std::exchange(o.count_, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  if (this != &o) {
    release();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    count_ = std::exchange(o.count_, 0);
  }
  return *this;
}

// Setting the ids to zero makes a second call do nothing.
void GpuMesh::release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
  count_ = 0;
}

void GpuMesh::draw(GLenum mode) const {
  if (!vao_) return;
  glBindVertexArray(vao_);
  glDrawArrays(mode, 0, count_);
}

namespace meshes {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Edge length 1 around the origin: 3 axes x 2 sides x 6 vertices = 36. Corners are not shared
// between faces, so each face keeps its own flat normal.
std::vector<MeshVertex> cube() {
  std::vector<MeshVertex> v;
  v.reserve(36);
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n{0, 0, 0};
      n[axis] = side;
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      auto corner = [&](float a, float b) {
        Vec3 p{0, 0, 0};
        p[axis] = 0.5f * side;
        p[u] = a * 0.5f;
        p[w] = b * 0.5f;
        return MeshVertex{p, n};
      };
      const MeshVertex c00 = corner(-1, -1), c10 = corner(1, -1), c11 = corner(1, 1), c01 = corner(-1, 1);
      v.insert(v.end(), {c00, c10, c11, c00, c11, c01});
    }
  }
  return v;
}

// Radius 1, which is why a point serves as its own normal. The rings run from the top pole (j = 0)
// to the bottom one, and 16 slices by 8 stacks give 768 vertices. At the poles one triangle of
// each pair shrinks to nothing.
std::vector<MeshVertex> sphere(int slices, int stacks) {
  std::vector<MeshVertex> v;
  auto point = [&](int i, int j) {
    const float theta = kPi * static_cast<float>(j) / static_cast<float>(stacks);
    const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
    const Vec3 p{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    return MeshVertex{p, p};
  };
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const MeshVertex a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      v.insert(v.end(), {a, b, c, a, c, d});
    }
  return v;
}

// Only the side wall, without end caps: radius 1, from y = -1 to 1, with normals pointing straight
// outwards.
std::vector<MeshVertex> cylinder(int slices) {
  std::vector<MeshVertex> v;
  for (int i = 0; i < slices; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(slices);
    const Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    const MeshVertex b0{n0 + Vec3{0, -1, 0}, n0}, b1{n1 + Vec3{0, -1, 0}, n1};
    const MeshVertex t0{n0 + Vec3{0, 1, 0}, n0}, t1{n1 + Vec3{0, 1, 0}, n1};
    v.insert(v.end(), {b0, b1, t1, b0, t1, t0});
  }
  return v;
}

std::vector<MeshVertex> triangles(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices) {
  std::vector<MeshVertex> v;
  v.reserve(indices.size());
  // One or two indices left over at the end are ignored, and a triangle with an index out of range
  // is skipped whole.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
      continue;
    const Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
    const Vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    // One flat normal per triangle, its direction set by the vertex order: (0,0,0), (1,0,0),
    // (0,0,1) gives (0,-1,0). A triangle without area gets an upward normal instead of a division
    // by zero.
    const Vec3 n = length > 0 ? cross / length : Vec3{0, 1, 0};
    v.insert(v.end(), {{a, n}, {b, n}, {c, n}});
  }
  return v;
}

}  // namespace meshes
}  // namespace velmora
