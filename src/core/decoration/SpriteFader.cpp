/*
 * One alpha is taken per update and written to whichever picture components the object has; the
 * clock runs on even when it has none of the three.
 */
#include "core/decoration/SpriteFader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/UiImage.h"

void SpriteFader::update() {
  const float alpha = nextAlpha();
  velmora::SceneObject& o = sceneObject();
  if (auto* r = o.getComponent<velmora::Renderer>()) r->setAlpha(alpha);
  if (auto* t = o.getComponent<velmora::GuiTexture>()) t->color.a = alpha;
  if (auto* i = o.getComponent<velmora::UiImage>()) i->color.a = alpha;
}
