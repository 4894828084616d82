#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

// A triangle mesh in the object's local space. A concave mesh is for static scenery (and
// kinematic bodies); a convex one uses the hull of its vertices and can move freely.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices, bool convex = false);

  // Three indices per triangle. A mesh with a stray index or a partial triangle is
  // refused with a diagnostic, and the collider then has no shape.
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  bool isConvex() const { return convex_; }
  void setConvex(bool convex);

 protected:
  std::unique_ptr<btCollisionShape> createShape(Vec3 scale) const override;
  Bounds shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const override;
  bool convex() const override { return convex_; }

 private:
  struct TriangleTree;

  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  bool convex_ = false;
  // Built on first use per mesh and shared by every scaled copy of the shape; a shape
  // still in the world keeps the tree it was made from.
  mutable std::shared_ptr<TriangleTree> tree_;
};

}  // namespace velmora
