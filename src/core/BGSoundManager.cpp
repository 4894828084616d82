/*
 * Plays click sounds through one AudioSource that outlives scene loads. start() decides which
 * object holds the shared `instance` and finds the source that PlaySound() uses.
 */
#include "core/BGSoundManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/AudioSource.h"

velmora::Ref<BGSoundManager> BGSoundManager::instance;

// Clears the static reference so that it does not carry over into a fresh start.
VELMORA_STATIC_RESET(BGSoundManager) { BGSoundManager::instance = nullptr; }

void BGSoundManager::start() {
  engine().dontDestroyOnLoad(sceneObject());
  if (instance && instance != this) {
    engine().destroy(sceneObject());
    return;
  }
  instance = this;
  Source = sceneObject().getComponent<velmora::AudioSource>();
}

void BGSoundManager::onDestroy() {
  // A duplicate being destroyed must not clear the reference to the surviving player.
  if (instance == this) instance = nullptr;
}

void BGSoundManager::PlaySound(int clip) {
  if (clip < 0 || static_cast<size_t>(clip) >= SoundClips.size()) {
    engine().log().warn("click sound {} is not among the {} sounds", clip, SoundClips.size());
    return;
  }
  // Before start() has run, or without an AudioSource on the object, the request is silently
  // dropped.
  if (!Source) return;
  Source->stop();
  Source->clip = SoundClips[static_cast<size_t>(clip)];
  Source->play();
}
