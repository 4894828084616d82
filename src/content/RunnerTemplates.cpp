// The runner templates "Player1" ... "Player7": a bull-like horse with its rider. All
// seven share one build and one tuning; they differ in the horse's coat and the rider's
// colours. The root carries the body, the controller and the sound; the collider sits on
// the steered model, which the controller moves from lane to lane, and belongs to the
// root's body, so pickups and hazards meet the horse where it is.
#include "content/GameSceneParts.h"
#include "content/RunLayout.h"

#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/PlyerMStright.h"

#include <array>
#include <string>
#include <string_view>

namespace gamescene {

using namespace runlayout;

namespace {

struct RunnerLook {
  std::string_view name;
  std::string_view coat;
  std::string_view rider;
};

constexpr std::array<RunnerLook, 7> kRunners{{
    {ObjectNames::runnerTemplates[0], "coatBrown", "riderRed"},
    {ObjectNames::runnerTemplates[1], "coatBlack", "riderBlue"},
    {ObjectNames::runnerTemplates[2], "coatWhite", "riderGreen"},
    {ObjectNames::runnerTemplates[3], "coatDapple", "riderGold"},
    {ObjectNames::runnerTemplates[4], "coatRoan", "riderPurple"},
    {ObjectNames::runnerTemplates[5], "coatGolden", "riderSilver"},
    {ObjectNames::runnerTemplates[6], "coatZebra", "riderBlack"},
}};

constexpr velmora::Vec3 kHeadOffset{0, 0.9f, 2.2f};
constexpr velmora::Vec3 kHeadSize{1.4f, 1.3f, 1.7f};
constexpr velmora::Vec3 kHornOffset{0.95f, 1.75f, 2.5f};
constexpr velmora::Vec3 kHornSize{1.1f, 0.28f, 0.28f};

constexpr std::string_view kRunnerFlags[] = {"Jump", "Run", "LeftTurn", "RightTurn", "Roll", "Dead"};

velmora::Animator& animator(velmora::SceneObject& o) {
  auto& a = o.addComponent<velmora::Animator>();
  for (std::string_view flag : kRunnerFlags) a.setBool(flag, false);
  a.setBool("Run", true);
  return a;
}

// The bull-like head and horns, ahead of the body: looks only, no collider, so the runner
// still meets the track with its one sphere.
void addHead(velmora::Engine& e, velmora::SceneObject& horse, std::string_view coat) {
  velmora::Resources& r = e.resources();
  velmora::SceneObject& head = e.createObject("Head", &horse.transform());
  head.transform().setLocalPosition(kHeadOffset);
  head.transform().setLocalScale(kHeadSize);
  head.addComponent<velmora::Renderer>(*r.material(coat));
  for (float side : {-1.0f, 1.0f}) {
    velmora::SceneObject& horn = e.createObject("Horn", &horse.transform());
    horn.transform().setLocalPosition({side * kHornOffset.x, kHornOffset.y, kHornOffset.z});
    horn.transform().setLocalScale(kHornSize);
    horn.addComponent<velmora::Renderer>(*r.material("horn"));
  }
}

velmora::SceneObject& buildRunner(velmora::Engine& e, const RunnerLook& look) {
  velmora::Resources& r = e.resources();
  velmora::SceneObject& root = e.createObject(std::string(look.name));
  root.setTag(Tags::Player);

  auto& body = root.addComponent<velmora::Rigidbody>();
  body.setMass(kRunnerMass);
  body.setDrag(kRunnerDrag);
  // The root runs straight down the track; only the steered model goes sideways.
  body.setConstraints(velmora::kFreezeRotation | velmora::kFreezePositionX);
  // Tested step by step: the volumes of the track are long enough along z to be met at
  // any speed the run reaches (see RunLayout.h).
  body.setCollisionDetectionMode(velmora::CollisionDetectionMode::Discrete);
  root.addComponent<velmora::AudioSource>();

  velmora::SceneObject& horse = e.createObject("Horse", &root.transform());
  horse.setTag(Tags::Player);
  horse.transform().setLocalPosition(kModelOffset);
  horse.addComponent<velmora::SphereCollider>(kRunnerRadius);
  horse.addComponent<velmora::Renderer>(*r.material(look.coat));
  velmora::Animator& horseAnim = animator(horse);

  addHead(e, horse, look.coat);

  velmora::SceneObject& rider = e.createObject(std::string(ObjectNames::QZ), &horse.transform());
  rider.transform().setLocalPosition(kRiderOffset);
  rider.addComponent<velmora::Renderer>(*r.material(look.rider));
  animator(rider);

  auto& runner = root.addComponent<PlyerMStright>();
  runner.myplayer = &horse;
  runner.anim = &horseAnim;
  runner.fallClip = r.clip("fall", 1.2f);
  runner.coinClip = r.clip("coin", 0.3f);
  runner.powerClip1 = r.clip("power", 0.8f);
  runner.magnetClip = r.clip("magnet", 0.8f);
  return root;
}

}  // namespace

void registerRunnerTemplates(velmora::Resources& resources) {
  for (const RunnerLook& look : kRunners)
    resources.registerTemplate(std::string(look.name),
                               [look](velmora::Engine& e) -> velmora::SceneObject& { return buildRunner(e, look); });
}

}  // namespace gamescene
