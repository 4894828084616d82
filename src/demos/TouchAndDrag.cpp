/*
 * A press casts a ray from the camera, and the first body it hits is frozen and kept as the
 * selection. While the pointer is held, the body is placed on the current pointer ray at the
 * stored distance, and on release it gets its old constraints back.
 */
#include "demos/TouchAndDrag.h"

#include "demos/BuoyancyFluid.h"
#include "demos/DemoEscape.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kDragRayLength = 1000;
constexpr velmora::Color kRed{1, 0, 0, 1};
}  // namespace

void TouchAndDrag::update() {
  velmora::Engine& e = engine();
  demoescape::checkKey(e);
  const velmora::Input& input = e.input();
  velmora::Camera* camera = e.mainCamera();
  if (!camera) return;
  const velmora::Ray ray = camera->screenPointToRay(input.pointerPosition());
  if (input.pointerWentDown()) {
    // Gives an earlier selection its constraints back before heldConstraints_ is overwritten for
    // the new one.
    letGo();
    // Only what moves can be picked up: the water and the ground stay where they are.
    const auto hit = app().physics().raycast(ray, kDragRayLength);
    velmora::SceneObject* object = hit ? &hit->collider->sceneObject() : nullptr;
    velmora::Rigidbody* body = object ? object->getComponent<velmora::Rigidbody>() : nullptr;
    if (body && !object->compareTag(BuoyancyFluid::kTag)) {
      selected = body;
      // Measured to the object's centre, not to the point hit, since the centre is what gets
      // placed on the ray.
      distance = velmora::math::distance(object->transform().position(), camera->transform().position());
      heldConstraints_ = body->constraints();
      body->setConstraints(velmora::kFreezeAll);
    }
  }
  if (velmora::Rigidbody* body = selected.get()) {
    if (input.pointerHeld() || input.pointerWentDown())
      body->transform().setPosition(ray.origin + ray.direction * distance);
    // Comes after the move, so letting go does not skip a position update made in this frame.
    if (input.pointerWentUp()) letGo();
  }
}

void TouchAndDrag::letGo() {
  if (velmora::Rigidbody* body = selected.get()) body->setConstraints(heldConstraints_);
  selected = nullptr;
}

void TouchAndDrag::onGUI() {
  velmora::GuiStyle red;
  red.textColor = kRed;
  engine().gui().label({10, 10, 100, 100}, kHint, red);
  demoescape::drawLabel(engine());
}
