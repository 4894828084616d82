/*
 * Turns presses on a GUI texture into messages sent by method name. start() registers the texture
 * with buttons_, update() feeds it the pointer, and a release calls send(), which picks the
 * receiver at that moment. A missing texture, receiver or method is logged as a warning.
 */
#include "content/GuiButton.h"

#include "core/BGSoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/present/GuiTexture.h"

namespace {
constexpr int kClickSound = 1;
}  // namespace

void GuiButton::start() {
  auto* texture = sceneObject().getComponent<velmora::GuiTexture>();
  if (!texture) {
    engine().log().warn("button {}: no GUI texture to press", name());
    return;
  }
  if (sizeToWidth) sizeToScreenWidth(*texture);
  // The instance is read at each click, so the manager may appear after this button starts;
  // without one the click is silent.
  buttons_.setClickSound([](int sound) {
    if (BGSoundManager::instance) BGSoundManager::instance->PlaySound(sound);
  });
  buttons_.add({.texture = texture,
                .onRelease = [this] { send(); },
                .feedback = velmora::PressFeedback{.clickSound = kClickSound}});
}

// The press first, so a tap within one frame both shows and acts.
void GuiButton::update() {
  const velmora::Vec2 pointer = engine().input().pointerPosition();
  buttons_.pressStage(pointer);
  buttons_.releaseStage(pointer);
}

void GuiButton::send() {
  velmora::SceneObject* receiver = target.get();
  if (!receiver && !targetName.empty()) receiver = engine().find(targetName);
  // Its own object is used only when no name was given; a name that finds nothing ends in the
  // warning below.
  if (!receiver && targetName.empty()) receiver = &sceneObject();
  if (!receiver) {
    engine().log().warn("button {}: no {} to take '{}'", name(), targetName, onClick);
    return;
  }
  if (receiver->sendMessage(onClick, argument) == 0)
    engine().log().warn("button {}: nothing on {} takes '{}'", name(), receiver->name(), onClick);
}

void SceneStartMessage::start() {
  if (sceneObject().sendMessage(method) == 0)
    engine().log().warn("{}: nothing takes the start message '{}'", name(), method);
}
