/*
 * The alpha is fetched once, ahead of the three lookups, since each call to nextAlpha() moves the
 * fade's clock on; text components not found are skipped.
 */
#include "core/decoration/TextFader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/UiText.h"

void TextFader::update() {
  const float alpha = nextAlpha();
  velmora::SceneObject& o = sceneObject();
  if (auto* t = o.getComponent<velmora::GuiText>()) t->color.a = alpha;
  if (auto* t = o.getComponent<velmora::TextMesh>()) t->color.a = alpha;
  if (auto* t = o.getComponent<velmora::UiText>()) t->color.a = alpha;
}
