#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

namespace velmora {
class AudioSource;
struct AudioClip;
}  // namespace velmora

// Keeps the running loop going and plays the landing sound after a jump.
class runAndJumpSound : public velmora::GameComponent {
 public:
  static velmora::Ref<runAndJumpSound> mee;

  const velmora::AudioClip* runningClip = nullptr;
  const velmora::AudioClip* jumpClip = nullptr;

  void start() override;
  void onDestroy() override;

  void runningSoundNew();
  // The loop stops at the take-off; the landing sound follows 0.9 s later.
  void jumpSoundNew();
  void jump1Sec();
  void cancleInvokeRunning();
  void nullAudioJump();
  void startJumpSou();

  VELMORA_CALLABLE_METHODS()

 private:
  velmora::AudioSource* source() const;
};
