// The horse locomotion demo scenes: a horse driven through its animator (with the simple
// jump), and one carried by its layered clips' root motion, on a paddock floor.
#include "content/DemoSceneParts.h"
#include "core/SceneFlow.h"
#include "core/decoration/CandleLight.h"
#include "demos/CharacterMover.h"
#include "demos/JumpExample.h"
#include "demos/LocomotionScript.h"
#include "demos/RootMotionCharacterControlHORSE.h"
#include "demos/RootMotionComputer.h"
#include "platform/app/App.h"
#include "platform/engine/present/Animation.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/Light.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/PhysicsWorld.h"

#include <string>

namespace demoscene {

namespace {

using velmora::Vec3;

constexpr Vec3 kPaddock{200, 1, 200};
// A lantern by the stable door lights the horse.
constexpr Vec3 kLanternAt{-4, 3, 2};

// The horse model's clips: length in seconds, and how far each cycle carries the horse
// (forward is +z).
struct Clip {
  const char* name;
  float length;
  Vec3 travel;
};
constexpr Clip kClips[] = {{"idle", 2.0f, {0, 0, 0}},      {"walk", 1.0f, {0, 0, 1.6f}},
                           {"gallop", 0.6f, {0, 0, 5.4f}}, {"grazing", 3.0f, {0, 0, 0}},
                           {"kick", 1.2f, {0, 0, 0}},      {"rearing", 1.8f, {0, 0, -0.4f}},
                           {"jump", 1.1f, {0, 0, 4.0f}},   {"bucking", 1.5f, {0, 0, 0.6f}}};

velmora::SceneObject& horse(velmora::Engine& e) {
  velmora::SceneObject& h = e.createObject("Horse");
  h.addComponent<velmora::Renderer>(*e.resources().material("HorseCoat"));
  return h;
}

void buildLocomotionScene(velmora::App& app) {
  velmora::Engine& e = app.engine();
  camera(e, {0, 4, -12}, {0, 1.5f, 0});
  ground(e, "Paddock", 0, {0, 0, 0}, kPaddock);
  velmora::SceneObject& h = horse(e);
  h.addComponent<velmora::Animator>();
  h.addComponent<LocomotionScript>();
  h.addComponent<JumpExample>();
  velmora::SceneObject& lantern = e.createObject("StableLantern");
  lantern.transform().setPosition(kLanternAt);
  auto& light = lantern.addComponent<velmora::Light>();
  light.color = {1, 0.8f, 0.5f, 1};
  light.intensity = 1.4f;
  light.range = 12;
  lantern.addComponent<CandleLight>();
}

void buildRootMotionScene(velmora::App& app) {
  velmora::Engine& e = app.engine();
  app.physics().setGravity({0, -9.81f, 0});
  ground(e, "Paddock", 0, {0, 0, 0}, kPaddock);
  velmora::SceneObject& h = horse(e);
  auto& clips = h.addComponent<velmora::Animation>();
  auto& root = h.addComponent<RootMotionComputer>();
  for (const Clip& c : kClips) {
    clips.addClip(c.name, c.length);
    root.setRootTravel(c.name, c.travel);
  }
  h.addComponent<CharacterMover>();
  h.addComponent<RootMotionCharacterControlHORSE>();
  // The camera rides behind the horse.
  velmora::SceneObject& view = camera(e, {0, 5, -12}, {0, 1.5f, 0});
  view.transform().setParent(&h.transform());
}

}  // namespace

void registerHorseDemos(velmora::App& app) {
  velmora::SceneManager& scenes = app.engine().scenes();
  scenes.registerScene(std::string(SceneNames::HorseLocomotionDemo),
                       [&app](velmora::Engine&) { buildLocomotionScene(app); });
  scenes.registerScene(std::string(SceneNames::HorseRootMotionDemo),
                       [&app](velmora::Engine&) { buildRootMotionScene(app); });
}

}  // namespace demoscene
