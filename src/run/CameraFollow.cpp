/*
 * Trails the target from lateUpdate(), easing x and y while z keeps a fixed distance. posCamera
 * holds the followed place between frames. ActiveShake() raises shake and starts a routine that
 * places the camera itself, until it puts the camera back at posCamera and lowers the flag.
 */
#include "run/CameraFollow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"

using velmora::Vec3;

velmora::Ref<CameraFollow> CameraFollow::instace;

VELMORA_STATIC_RESET(CameraFollow) { CameraFollow::instace = nullptr; }

namespace {
constexpr float kFollowRate = 5;
constexpr float kShakeTime = 0.2f;
constexpr float kShakeReach = 0.05f;
}  // namespace

const velmora::MethodTable& CameraFollow::callableMethods() {
  static const velmora::MethodTable t{"CameraFollow", {velmora::method("ActiveShake", &CameraFollow::ActiveShake)}};
  return t;
}

void CameraFollow::awake() { instace = this; }

void CameraFollow::onDestroy() {
  if (instace == this) instace = nullptr;
}

void CameraFollow::lateUpdate() {
  if (!target) return;
  const float dt = engine().time().deltaTime();
  velmora::Transform& self = transform();
  const Vec3 t = target->position();
  const Vec3 euler = self.eulerAngles();
  if (t.z >= 0) {
    // While shaking, the shake places the camera.
    if (shake) return;
    // The step is a share of the remaining gap: a frame of 0.02 s closes 0.1 of it.
    posCamera.x = velmora::math::lerp(posCamera.x, t.x, dt * kFollowRate);
    posCamera.y = velmora::math::lerp(posCamera.y, t.y + height, dt * kFollowRate);
    posCamera.z = t.z + distance;
    self.setPosition(posCamera);
    const Vec3 wanted{angle, velmora::math::lerp(euler.y, 0, dt), euler.z};
    angleCam = velmora::math::lerp(euler, wanted, dt);
    self.setEulerAngles(angleCam);
  } else {
    // Before z 0 the target's own place is ignored: the camera waits at z = distance and drifts to
    // the middle.
    posCamera.x = velmora::math::lerp(posCamera.x, 0, dt * kFollowRate);
    posCamera.y = velmora::math::lerp(posCamera.y, height, dt * kFollowRate);
    posCamera.z = distance;
    self.setPosition(posCamera);
    self.setEulerAngles({angle, euler.y, euler.z});
  }
}

void CameraFollow::ActiveShake() {
  shake = true;
  startRoutine(ShakeCamera());
}

velmora::Routine CameraFollow::ShakeCamera() {
  float shaken = 0;
  while (shaken < kShakeTime) {
    velmora::Transform& self = transform();
    if (target) {
      const Vec3 t = target->position();
      const float jitter = engine().random().range(-kShakeReach, kShakeReach);
      self.setPosition({self.position().x + jitter, t.y + height, t.z + distance});
    }
    shaken += engine().time().smoothDeltaTime();
    co_await velmora::NextFrame{};
  }
  // Each jitter starts from the x the last one left, so the offsets add up; going back to
  // posCamera drops them.
  transform().setPosition(posCamera);
  shake = false;
}
