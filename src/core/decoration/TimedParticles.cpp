/*
 * An endless routine waits first and plays after, so a full cycle lasts `interval` plus `burst`,
 * 3.5 s at the defaults; `particles` is tested again after each wait.
 */
#include "core/decoration/TimedParticles.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/ParticleSystem.h"

void TimedParticles::start() {
  if (!particles) particles = sceneObject().getComponent<velmora::ParticleSystem>();
  if (particles) startRoutine(bursts());
}

velmora::Routine TimedParticles::bursts() {
  for (;;) {
    co_await velmora::WaitSeconds{interval};
    if (particles) particles->play();
    co_await velmora::WaitSeconds{burst};
    if (particles) particles->stop();
  }
}
