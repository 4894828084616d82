#include "core/decoration/SpriteFader.h"

#include "core/decoration/FadeCurve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/UiImage.h"

void SpriteFader::update() {
  time_ += engine().time().deltaTime();
  const float alpha = from + (to - from) * decoration::fadeAmount(time_, delay, duration, backAndForth);
  velmora::SceneObject& o = sceneObject();
  if (auto* r = o.getComponent<velmora::Renderer>()) r->setAlpha(alpha);
  if (auto* t = o.getComponent<velmora::GuiTexture>()) t->color.a = alpha;
  if (auto* i = o.getComponent<velmora::UiImage>()) i->color.a = alpha;
}
