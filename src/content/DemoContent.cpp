/*
 * Builds the pieces the demo scenes share (a tagged main camera, a box to stand on, a cube mesh)
 * and passes the App on to the physics and horse demos, which register themselves.
 */
#include "content/DemoContent.h"

#include "content/DemoSceneParts.h"
#include "core/Tags.h"
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"

namespace demoscene {

velmora::SceneObject& camera(velmora::Engine& e, velmora::Vec3 position, velmora::Vec3 target) {
  velmora::SceneObject& o = e.createObject("Main Camera");
  o.setTag(Tags::MainCamera);
  o.transform().setPosition(position);
  o.transform().lookAt(target);
  o.addComponent<velmora::Camera>();
  return o;
}

velmora::SceneObject& ground(velmora::Engine& e, std::string name, float topY, velmora::Vec3 center,
                             velmora::Vec3 size) {
  velmora::SceneObject& o = e.createObject(std::move(name));
  // The position is the box's centre, half its height under the top: topY 0 with size.y 2 gives y
  // -1.
  o.transform().setPosition({center.x, topY - size.y / 2, center.z});
  o.addComponent<velmora::BoxCollider>(size);
  // `name` was moved from above, so the material is looked up by the object's own name.
  o.addComponent<velmora::Renderer>(*e.resources().material(o.name()));
  return o;
}

Mesh unitCube() {
  Mesh m;
  // Bits 0, 1 and 2 of i pick the sign of x, y and z: vertex 5 (binary 101) is (0.5, -0.5, 0.5).
  // The indices below depend on this numbering.
  for (int i = 0; i < 8; ++i) m.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  // Two triangles a face, wound anticlockwise seen from outside.
  m.indices = {0, 2, 3, 0, 3, 1,   // -z
               4, 5, 7, 4, 7, 6,   // +z
               0, 4, 6, 0, 6, 2,   // -x
               1, 3, 7, 1, 7, 5,   // +x
               0, 1, 5, 0, 5, 4,   // -y
               2, 6, 7, 2, 7, 3};  // +y
  return m;
}

}  // namespace demoscene

void registerDemoContent(velmora::App& app) {
  demoscene::registerPhysicsDemos(app);
  demoscene::registerHorseDemos(app);
}
