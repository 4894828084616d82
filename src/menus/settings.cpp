/*
 * Places the sound button once at the start, then turns each press into a ray and acts on the name
 * of the collider hit.
 */
#include "menus/settings.h"

#include "core/ObjectNames.h"
#include "core/SceneFlow.h"
#include "core/ScreenFractions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

void settings::start() {
  // If no object has this name, audioBtn keeps the value it had, so the next line tests it again.
  if (velmora::SceneObject* button = engine().find("mute")) audioBtn = button->getComponent<velmora::GuiTexture>();
  if (audioBtn) velmora::setFractionInset(*audioBtn, velmora::widthOver(6), velmora::widthOver(6));
}

void settings::update() {
  velmora::Engine& e = engine();
  if (!e.input().pointerWentDown()) return;
  velmora::Camera* camera = e.mainCamera();
  if (!camera) return;
  ray = camera->screenPointToRay(e.input().pointerPosition());
  hit = app().physics().raycast(ray);
  // A ray that meets nothing leaves hit empty, so this must come before the name is read.
  if (!hit || !hit->collider) return;
  // "Mg", the more-games button, has no action here.
  if (hit->collider->sceneObject().name() == ObjectNames::Home) e.scenes().loadScene(SceneNames::Menu);
}
