/*
 * Makes a collision shape from a triangle list: a convex hull of the vertices, or a triangle mesh
 * with a search tree. The tree is built once without scale and kept in tree_; each shape is a thin
 * scaled wrapper that shares it, so a new scale doesn't build it again. setMesh() must drop the
 * tree before it announces the change, or the next shape would show the old mesh.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <limits>

namespace velmora {

// The packed arrays Bullet reads and the tree built over them.
struct MeshCollider::TriangleTree {
  // Bullet keeps pointers into these arrays instead of copying them. Members are destroyed in
  // reverse order, so the shape goes first and the buffers last; keep this order.
  std::vector<float> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

// A scaled view of a shared tree that keeps the tree alive while it is in the world.
class ScaledMesh : public btScaledBvhTriangleMeshShape {
 public:
  ScaledMesh(std::shared_ptr<const void> keep, btBvhTriangleMeshShape* tree, Vec3 scale)
      : btScaledBvhTriangleMeshShape(tree, bt::vec(scale)), keep_(std::move(keep)) {}

 private:
  // After setMesh() resets tree_, a wrapper still in use holds the last reference to the old tree.
  std::shared_ptr<const void> keep_;
};

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices, bool convex)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), convex_(convex) {}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  tree_.reset();
  shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  // The tree stays, as it depends only on the mesh; switching back to triangles uses it again.
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(Vec3 scale) const {
  bool valid = indices_.size() % 3 == 0 && vertices_.size() < static_cast<size_t>(std::numeric_limits<int>::max());
  // Bullet doesn't check indices itself, so one past the last vertex would read outside the array.
  // The check applies to a convex collider too, though its hull uses only vertices.
  for (std::uint32_t i : indices_) valid = valid && i < vertices_.size();
  if (!valid) {
    engine().log().warn(
        "mesh collider on '{}': {} indices over {} vertices do not make whole triangles; it has no shape", name(),
        indices_.size(), vertices_.size());
    return nullptr;
  }
  if (convex_) {
    if (vertices_.empty()) return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the box calculation, which then runs once below instead of for each
    // point.
    for (Vec3 v : vertices_) hull->addPoint(bt::vec(v * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
  }
  // An empty list passes the check above, as 0 divides by 3, but has nothing to collide with.
  if (indices_.empty()) return nullptr;
  if (!tree_) {
    auto tree = std::make_shared<TriangleTree>();
    tree->vertices.reserve(vertices_.size() * 3);
    for (Vec3 v : vertices_) tree->vertices.insert(tree->vertices.end(), {v.x, v.y, v.z});
    tree->indices.assign(indices_.begin(), indices_.end());
    // The strides are in bytes: three ints per triangle and three floats per vertex, both tightly
    // packed.
    tree->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tree->indices.size() / 3), tree->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), tree->vertices.data(), static_cast<int>(3 * sizeof(float)));
    tree->shape = std::make_unique<btBvhTriangleMeshShape>(tree->triangles.get(), true);
    tree_ = std::move(tree);
  }
  return std::make_unique<ScaledMesh>(tree_, tree_->shape.get(), scale);
}

Bounds MeshCollider::shapeBounds(Vec3 origin, Quat rotation, Vec3 scale) const {
  if (vertices_.empty()) return {origin, Vec3{0}};
  const Quat r = glm::normalize(rotation);
  // The limits start inverted so that the first vertex replaces both.
  Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  for (Vec3 v : vertices_) {
    // Scale, then turn, then move. Going over the vertices themselves gives a tighter box than
    // turning a local box would.
    const Vec3 w = origin + r * (v * scale);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::fromMinMax(lo, hi);
}

}  // namespace velmora
