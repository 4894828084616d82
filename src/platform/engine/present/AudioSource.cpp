/*
 * Turns play requests into trace events and works out from the clock whether a clip is still
 * sounding. `playing_` remembers the clip that play() started and `startedAt_` when, so no
 * per-frame update is needed: isPlaying() and time() derive their answers from those two. Events
 * go through emit(), which does nothing while the trace is off.
 */
#include "platform/engine/present/AudioSource.h"

#include "platform/engine/Engine.h"

#include <cmath>

namespace velmora {

void AudioSource::play() {
  if (!clip) {
    engine().log().debug("audio source {}: play without a clip", name());
    return;
  }
  if (!isActiveAndEnabled()) {
    engine().log().warn("audio source {}: cannot play '{}' while disabled", name(), clip->name);
    return;
  }
  // Calling this on a source that already plays restarts the clip from 0.
  playing_ = clip;
  startedAt_ = engine().time().realtimeSinceStartup();
  emit(clip, "play", volume);
}

void AudioSource::stop() {
  if (!playing_) return;
  const AudioClip* was = playing_;
  playing_ = nullptr;
  emit(was, "stop", volume);
}

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    engine().log().warn("audio source {}: one-shot without a clip", name());
    return;
  }
  if (!isActiveAndEnabled()) {
    engine().log().warn("audio source {}: cannot play '{}' while disabled", name(), oneShot->name);
    return;
  }
  emit(oneShot, "oneshot", volume * volumeScale);
}

double AudioSource::elapsed() const { return engine().time().realtimeSinceStartup() - startedAt_; }

bool AudioSource::isPlaying() const {
  // `playing_` stays set after a clip runs out, so it alone does not mean sound.
  if (!playing_ || playing_ != clip) return false;
  return loop || elapsed() < static_cast<double>(playing_->length);
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  const double e = elapsed();
  const auto length = static_cast<double>(playing_->length);
  // A looped 2 s clip reads 1 after 5 s; the length check avoids fmod by zero, which gives NaN.
  return static_cast<float>(loop && length > 0 ? std::fmod(e, length) : e);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { playing_ = nullptr; }

void AudioSource::emit(const AudioClip* c, const char* mode, float vol) const {
  Trace& trace = engine().trace();
  if (!trace.enabled()) return;
  trace.emit(
      "sound",
      Json{{"clip", c->name}, {"source", name()}, {"mode", mode}, {"volume", vol * engine().audio().listenerVolume()}});
}

}  // namespace velmora
