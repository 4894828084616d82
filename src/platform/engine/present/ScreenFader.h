#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/schedule/Routine.h"

#include <string>
#include <string_view>

namespace velmora {

class Engine;

// Covers the screen with a colour, loads a scene under the cover and uncovers it again.
// One fade at a time: a request while a fade it started is running is ignored. It runs on
// the real clock, so a paused game fades as well, and it lives on an object kept across
// scene loads, so the fade goes on in the scene it loaded.
class ScreenFader : public Component {
 public:
  static constexpr std::string_view kObjectName = "ScreenFader";

  // The engine's fader, made on first use.
  static ScreenFader& of(Engine& engine);

  // False, and nothing done, while a fade is running (or the fader cannot run).
  bool fadeAndLoad(std::string_view scene, Color color, float fadeOutSeconds, float fadeInSeconds);
  bool fading() const { return fading_; }
  // The colour over the screen; its alpha is how much of the picture it hides.
  Color cover() const { return {color_.r, color_.g, color_.b, color_.a * coverage_}; }

  void onDisable() override;

 private:
  Routine fade(std::string scene, float fadeOutSeconds, float fadeInSeconds);

  Color color_{0, 0, 0, 1};
  float coverage_ = 0;
  bool fading_ = false;
};

}  // namespace velmora
