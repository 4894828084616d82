#pragma once

#include "platform/engine/objects/Component.h"

namespace velmora {

struct AudioClip;

// Plays clips on its object. Headless, nothing is mixed: every play, one-shot and stop
// goes to the trace as a "sound" event with the clip, the source's object name, the
// mode ("play", "oneshot", "stop") and the volume heard (the source's volume times the
// listener volume). Playback runs on the real clock, so a pause of the game does not
// hold a sound; a looped clip plays until stopped, another for its length.
class AudioSource : public Component {
 public:
  // Changing the clip of a playing source silences it, as the loop of a runner stops
  // when its clip is cleared.
  const AudioClip* clip = nullptr;
  float volume = 1;
  // Read while playing: a loop switched on after play keeps the clip going.
  bool loop = false;
  // Plays the clip when the source is enabled.
  bool playOnAwake = false;

  void play();
  void stop();
  // Plays a clip over whatever plays, once; it does not change `clip` or isPlaying().
  void playOneShot(const AudioClip* oneShot, float volumeScale = 1);
  // The main clip (not one-shots) is audible.
  bool isPlaying() const;
  // Seconds into the main clip; 0 when not playing.
  float time() const;

  void onEnable() override;
  void onDisable() override;

 private:
  double elapsed() const;
  void emit(const AudioClip* c, const char* mode, float vol) const;

  const AudioClip* playing_ = nullptr;
  double startedAt_ = 0;  // real clock
};

}  // namespace velmora
