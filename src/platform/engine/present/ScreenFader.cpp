#include "platform/engine/present/ScreenFader.h"

#include "platform/engine/Engine.h"

namespace velmora {

ScreenFader& ScreenFader::of(Engine& engine) {
  if (SceneObject* o = engine.findIncludingInactive(kObjectName))
    if (auto* fader = o->getComponent<ScreenFader>()) return *fader;
  // A game object may carry the same name; the fader is whichever object has one.
  for (const auto& o : engine.objects())
    if (auto* fader = o->getComponent<ScreenFader>(); fader && !o->markedForDestroy()) return *fader;
  SceneObject& o = engine.createObject(std::string(kObjectName));
  engine.dontDestroyOnLoad(o);
  return o.addComponent<ScreenFader>();
}

bool ScreenFader::fadeAndLoad(std::string_view scene, Color color, float fadeOutSeconds, float fadeInSeconds) {
  if (fading_) return false;
  color_ = color;
  fading_ = true;
  if (!startRoutine(fade(std::string(scene), fadeOutSeconds, fadeInSeconds))) {
    fading_ = false;
    return false;
  }
  return true;
}

Routine ScreenFader::fade(std::string scene, float fadeOutSeconds, float fadeInSeconds) {
  const Time& time = engine().time();
  for (float t = 0; t < fadeOutSeconds; t += time.unscaledDeltaTime()) {
    coverage_ = t / fadeOutSeconds;
    co_await NextFrame{};
  }
  coverage_ = 1;
  engine().scenes().loadScene(scene);
  // The load takes effect at the end of this frame; the new scene comes up covered.
  co_await NextFrame{};
  for (float t = 0; t < fadeInSeconds; t += time.unscaledDeltaTime()) {
    coverage_ = 1 - t / fadeInSeconds;
    co_await NextFrame{};
  }
  coverage_ = 0;
  fading_ = false;
}

// A deactivated fader loses its routine; it must not stay busy for ever.
void ScreenFader::onDisable() {
  coverage_ = 0;
  fading_ = false;
}

}  // namespace velmora
