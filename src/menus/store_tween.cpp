/*
 * Scrolls the page by moving TargetObject up or down while a press that began on the touch area is
 * held there. The press point fixes the direction, the step per frame is constant, and the release
 * brings the content back within its resting range.
 */
#include "menus/store_tween.h"

#include "core/ObjectNames.h"
#include "core/SceneFlow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

void store_tween::start() {
  velmora::Engine& e = engine();
  if (velmora::SceneObject* area = e.find("Touch_tex")) touch = area->getComponent<velmora::GuiTexture>();
  const auto w = static_cast<float>(e.screen().width());
  const auto h = static_cast<float>(e.screen().height());
  // On an 800 by 480 screen this gives x -400, y -192, width 800 and height about 343.
  if (touch) touch->setPixelInset({-static_cast<float>(e.screen().width() / 2), -h / 2.5f, w, h / 1.4f});
  if (TargetObject) e.log().debug("store page: content at y {}", TargetObject->transform().position().y);
}

// Uses TargetObject unchecked; update returns early without one before it gets to these calls.
void store_tween::setY(float y) {
  velmora::Transform& t = TargetObject->transform();
  const velmora::Vec3 p = t.position();
  t.setPosition({p.x, y, p.z});
}

void store_tween::update() {
  velmora::Engine& e = engine();
  const velmora::Input& in = e.input();
  const velmora::Vec2 at = in.pointerPosition();
  if (in.pointerWentDown()) {
    if (velmora::Camera* camera = e.mainCamera()) {
      ray = camera->screenPointToRay(at);
      hit = app().physics().raycast(ray);
      if (hit && hit->collider && hit->collider->sceneObject().name() == ObjectNames::Home)
        e.scenes().loadScene(SceneNames::menu);
    }
    // Only a drag that starts on the area scrolls: one that comes into it from outside
    // would measure from an old press point.
    pressedOnTouch_ = touch && touch->hitTest(at);
    // Set on the press only. A finger that goes 50 pixels up and then 20 back is still above this
    // point, so the content keeps rising.
    if (pressedOnTouch_) currentPos = at;
  }
  if (!TargetObject) return;
  if (in.pointerHeld() && pressedOnTouch_ && touch->hitTest(at)) {
    YY = at.y - currentPos.y;
    const float y = TargetObject->transform().position().y;
    // The limit is tested before the step, so y can end up to a step beyond it: 6.4 becomes 6.65.
    if (YY > 0 && y < kOvershoot) setY(y + kStep);
    if (YY < 0 && y > -kOvershoot) setY(y - kStep);
  }
  if (in.pointerWentUp()) {
    pressedOnTouch_ = false;
    const float y = TargetObject->transform().position().y;
    e.log().debug("store page: released at y {}", y);
    if (y < kBottom) setY(kBottom);
    if (y > kTop) setY(kTop);
  }
}
