/*
 * Handles a tap in two stages: icon and listener volume change at once, while the shared flag
 * flips later through a delayed call by name. Until then mute1 still holds the state before the
 * tap, which is what tapped reads to pick its branch.
 */
#include "run/mute.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiTexture.h"

bool mute::mute1 = false;

VELMORA_STATIC_RESET(mute) { mute::mute1 = false; }

namespace {
constexpr float kFlagLag = 0.2f;
}

// The delayed call in tapped names UpdateMute by this string, so the two must stay identical.
const velmora::MethodTable& mute::callableMethods() {
  static const velmora::MethodTable t{"mute",
                                      {
                                          velmora::method("UpdateMute", &mute::UpdateMute),
                                          velmora::method("updateismute", &mute::updateismute),
                                      }};
  return t;
}

velmora::GuiTexture* mute::texture() const { return sceneObject().getComponent<velmora::GuiTexture>(); }

void mute::start() {
  // The static flag outlives the button, so a newly created one opens with the matching icon.
  if (velmora::GuiTexture* t = texture()) t->texture = mute1 ? muteTex : unMuteTex;
}

// A GUI texture is no collider, so the button finds its own taps.
void mute::update() {
  const velmora::Input& input = engine().input();
  if (!input.pointerWentDown()) return;
  velmora::GuiTexture* t = texture();
  if (t && t->hitTest(input.pointerPosition())) tapped();
}

void mute::onTap() {
  // A button with a texture is served by update; acting here too could handle one tap twice.
  if (!texture()) tapped();
}

void mute::tapped() {
  velmora::GuiTexture* t = texture();
  if (mute1) {
    if (t) t->texture = unMuteTex;
    engine().audio().setListenerVolume(1);
    engine().log().info("UNMUTE");
  } else {
    if (t) t->texture = muteTex;
    engine().audio().setListenerVolume(0);
    engine().log().info("MUTE");
  }
  invoke("UpdateMute", kFlagLag);
}

void mute::UpdateMute() { updateismute(!mute1); }

void mute::updateismute(bool muted) {
  mute1 = muted;
  engine().log().info("mute {}", mute1);
}
