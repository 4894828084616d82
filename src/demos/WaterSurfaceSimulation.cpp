/*
 * Advances both texture offsets by scaled frame time and passes them to the renderer. A step of
 * 0.5 moves the main offset by 0.5 and the detail by -0.25.
 */
#include "demos/WaterSurfaceSimulation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Renderer.h"

void WaterSurfaceSimulation::update() {
  const float step = engine().time().deltaTime() * Speed;
  if (X) {
    mainOffset.x += step;
    detailOffset.x += step * -0.5f;
  }
  if (Y) {
    mainOffset.y += step;
    detailOffset.y += step * -0.5f;
  }
  if (auto* surface = sceneObject().getComponent<velmora::Renderer>()) {
    surface->setTextureOffset(kMainTexture, mainOffset);
    surface->setTextureOffset(kDetailTexture, detailOffset);
  }
}
