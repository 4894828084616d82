/*
 * Switches one audio source between a looping run and a single landing sound, using delayed calls
 * made by method name. A jump clears the clip and schedules the landing; the landing plays only if
 * the runner is on the ground, and then schedules the loop again. A method called by name here has
 * to stay in the method table.
 */
#include "run/runAndJumpSound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/AudioSource.h"
#include "run/PlyerMStright.h"

velmora::Ref<runAndJumpSound> runAndJumpSound::mee;

VELMORA_STATIC_RESET(runAndJumpSound) { runAndJumpSound::mee = nullptr; }

namespace {
constexpr float kLandingDelay = 0.9f;
constexpr float kRunAgainDelay = 0.2f;
}  // namespace

const velmora::MethodTable& runAndJumpSound::callableMethods() {
  static const velmora::MethodTable t{"runAndJumpSound",
                                      {
                                          velmora::method("runningSoundNew", &runAndJumpSound::runningSoundNew),
                                          velmora::method("jumpSoundNew", &runAndJumpSound::jumpSoundNew),
                                          velmora::method("jump1Sec", &runAndJumpSound::jump1Sec),
                                          velmora::method("cancleInvokeRunning", &runAndJumpSound::cancleInvokeRunning),
                                          velmora::method("nullAudioJump", &runAndJumpSound::nullAudioJump),
                                          velmora::method("startJumpSou", &runAndJumpSound::startJumpSou),
                                      }};
  return t;
}

velmora::AudioSource* runAndJumpSound::source() const { return sceneObject().getComponent<velmora::AudioSource>(); }

void runAndJumpSound::start() { mee = this; }

void runAndJumpSound::onDestroy() {
  // Cleared only while it still points here, so a later instance that has taken over keeps its
  // place.
  if (mee == this) mee = nullptr;
}

void runAndJumpSound::runningSoundNew() {
  if (velmora::AudioSource* s = source()) {
    s->clip = runningClip;
    s->loop = true;
    s->play();
  }
  engine().log().info("running sound");
}

void runAndJumpSound::jumpSoundNew() {
  if (velmora::AudioSource* s = source()) s->clip = nullptr;
  // Together with the delay before the loop, running is heard again about 0.9 + 0.2 = 1.1 s after
  // the take-off.
  invoke("jump1Sec", kLandingDelay);
}

void runAndJumpSound::jump1Sec() {
  // Still in the air: the run stays quiet until a later jump lands in time.
  if (!PlyerMStright::mee || !PlyerMStright::mee->isGround) return;
  engine().log().info("landing sound");
  if (velmora::AudioSource* s = source()) {
    s->clip = jumpClip;
    s->loop = false;
    s->play();
  }
  invoke("runningSoundNew", kRunAgainDelay);
}

// Withdraws a loop still waiting out its delay; one that is already playing goes on.
void runAndJumpSound::cancleInvokeRunning() { cancelInvoke("runningSoundNew"); }

void runAndJumpSound::nullAudioJump() {
  if (velmora::AudioSource* s = source()) s->clip = nullptr;
}

// Starts the running loop, not the jump clip, whatever the name suggests.
void runAndJumpSound::startJumpSou() {
  if (velmora::AudioSource* s = source()) {
    s->clip = runningClip;
    s->loop = true;
    s->play();
  }
}
