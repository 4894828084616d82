/*
 * Frame time adds up and wraps round `cookies`: at 12 frames a second, 1.5 s gives 18, which is
 * index 2 of 16.
 */
#include "core/decoration/CookieCycler.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Light.h"

void CookieCycler::update() {
  time_ += engine().time().deltaTime();
  auto* light = sceneObject().getComponent<velmora::Light>();
  if (!light || cookies.empty()) return;
  const auto frame = static_cast<size_t>(time_ * framesPerSecond);
  light->cookie = cookies[frame % cookies.size()];
}
