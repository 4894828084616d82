#include "demos/ProjectileController.h"

#include "demos/DemoEscape.h"
#include "demos/ProjectileInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr float kAimRayLength = 1000;

const char* trueFalse(bool b) { return b ? "True" : "False"; }

// The speed typed in the field, when the whole text is a speed (a number, 0 or more).
std::optional<float> parseSpeed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

float ProjectileController::gravity() const { return -app().physics().gravity().y; }

std::optional<float> ProjectileController::launchAngle(float distance) const {
  const float theta = 0.5f * std::asin(distance * gravity() / (MaxSpeed * MaxSpeed)) * velmora::math::kRadToDeg;
  if (!std::isfinite(theta)) return std::nullopt;
  return loadAngleMoreThan45 && theta < 45 ? 90 - theta : theta;
}

void ProjectileController::launchAt(velmora::Vec3 target) {
  const velmora::Vec3 from = transform().position();
  const std::optional<float> theta = launchAngle(velmora::math::distance(from, target));
  isInsideOfRange = theta.has_value();
  if (!theta) return;
  // The heading from +z towards +x: 90 or 270 less atan(dz / dx) on either side, and
  // also right ahead and right behind, where dx is 0 and that quotient would send the shot
  // the opposite way. Straight up or down, any heading will do.
  float heading = std::atan2(target.x - from.x, target.z - from.z) * velmora::math::kRadToDeg;
  if (heading < 0) heading += 360;
  const velmora::Vec3 angles{-*theta, heading, 0};

  velmora::Engine& e = engine();
  velmora::SceneObject* shot = e.resources().instantiate(e, projectileTemplate);
  if (!shot) return;
  shot->transform().setPosition(from);
  shot->transform().setEulerAngles(angles);
  if (auto* body = shot->getComponent<velmora::Rigidbody>()) body->setVelocity(shot->transform().forward() * MaxSpeed);
  TimeShooted = static_cast<float>(e.time().time());

  const float rise = MaxSpeed * std::sin(*theta * velmora::math::kDegToRad);
  const float flight = 2 * rise / gravity();
  const float height = rise * rise / (2 * gravity());
  if (auto* record = shot->getComponent<ProjectileInfo>()) {
    record->EulerAngles = angles;
    record->FlightTime = flight;
    record->MaximumHeightReached = height;
  }
  if (ShowInfo) info = fmt::format("Time Of Flight : {} s\nMaximum Height Reached : {} m", flight, height);
}

void ProjectileController::update() {
  velmora::Engine& e = engine();
  demoescape::checkKey(e);
  if (!e.input().pointerWentDown()) return;
  velmora::Camera* camera = e.mainCamera();
  if (!camera) return;
  if (const auto hit = app().physics().raycast(camera->screenPointToRay(e.input().pointerPosition()), kAimRayLength))
    launchAt(hit->point);
}

void ProjectileController::onGUI() {
  velmora::Engine& e = engine();
  velmora::Gui& gui = e.gui();
  gui.label({10, 10, 50, 20}, "Speed :");
  gui.textField({60, 10, 200, 20}, speedText_);
  // A text that is no speed (while it is being typed, say) keeps the last good one.
  if (const auto speed = parseSpeed(speedText_)) MaxSpeed = *speed;
  gui.label({600, 10, 210, 20}, fmt::format("Timer : {}", static_cast<float>(e.time().time()) - TimeShooted));
  if (gui.button({300, 10, 210, 20}, fmt::format("Load Angle more than 45 : {}", trueFalse(loadAngleMoreThan45))))
    loadAngleMoreThan45 = !loadAngleMoreThan45;
  if (gui.button({300, 30, 210, 20}, fmt::format("Show Info : {}", trueFalse(ShowInfo)))) ShowInfo = !ShowInfo;
  if (!isInsideOfRange) gui.label({10, 300, 400, 20}, kOutOfRange);
  if (ShowInfo) gui.label({300, 60, 500, 500}, info);
  demoescape::drawLabel(e);
}
