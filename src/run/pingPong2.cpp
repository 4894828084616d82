#include "run/pingPong2.h"

#include "core/ObjectNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/objects/Transform.h"

namespace {
constexpr float kRate = 2;
}  // namespace

void pingPong2::start() { attacher = transform().find(ObjectNames::SmashBoxAttacher); }

void pingPong2::update() {
  const auto clock = static_cast<float>(engine().time().time());
  velmora::Vec3 p = transform().position();
  // Half of `hight` in whole units: an odd height bobs half a unit above the centre.
  p.y = yCenter + velmora::math::pingPong(kRate * clock, static_cast<float>(hight)) - static_cast<float>(hight / 2);
  transform().setPosition(p);
}
