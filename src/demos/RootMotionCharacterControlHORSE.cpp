/*
 * Keys set clip weights, and the travel of the weighted clips then moves the object. start finds
 * the three components, sorts the clips into layers and hands the animation to the root motion
 * computer. After that, update turns the object and sets the blends, and lateUpdate turns the
 * computed travel into a speed for the mover. Without an animation, update does nothing.
 */
#include "demos/RootMotionCharacterControlHORSE.h"

#include "demos/CharacterMover.h"
#include "demos/RootMotionComputer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Animation.h"

using velmora::Key;

namespace {

constexpr int kBaseLayer = 0;
constexpr int kGaitLayer = 1;
constexpr int kActionLayer = 3;
constexpr const char* kGaits[] = {"walk", "gallop"};
struct Action {
  Key key;
  const char* clip;
};
constexpr Action kActions[] = {{Key::Alpha1, "grazing"},
                               {Key::Alpha2, "kick"},
                               {Key::Alpha3, "rearing"},
                               {Key::Alpha4, "jump"},
                               {Key::Alpha5, "bucking"}};

}  // namespace

void RootMotionCharacterControlHORSE::start() {
  velmora::SceneObject& o = sceneObject();
  if (!rootMotion) rootMotion = o.getComponent<RootMotionComputer>();
  if (!mover) mover = o.getComponent<CharacterMover>();
  if (!animation) animation = o.getComponent<velmora::Animation>();
  if (!animation) {
    engine().log().warn("{}: no clips to drive", o.name());
    return;
  }
  velmora::Animation& a = *animation;
  a.setLayer("idle", kBaseLayer);
  a.setLoop("idle", true);
  for (const char* gait : kGaits) {
    a.setLayer(gait, kGaitLayer);
    a.setLoop(gait, true);
  }
  for (const Action& action : kActions) {
    a.setLayer(action.clip, kActionLayer);
    a.setLoop(action.clip, false);
  }
  // The rewind in update puts both gaits at the same point, and a synced layer is meant to keep
  // them there while they blend.
  a.syncLayer(kGaitLayer);
  if (rootMotion) {
    // The animation and the flag are set first, because initialise takes the clips' starting times
    // from this animation.
    rootMotion->animation = animation;
    rootMotion->horizontalOnly = true;
    rootMotion->initialise();
  }
  a.play("idle");
}

void RootMotionCharacterControlHORSE::update() {
  velmora::Animation* a = animation.get();
  if (!a) return;
  const velmora::Input& in = engine().input();
  const float turn = turningSpeed * engine().time().deltaTime();
  if (in.keyHeld(Key::A)) transform().rotate({0, -1, 0}, turn, velmora::Space::Self);
  if (in.keyHeld(Key::D)) transform().rotate({0, 1, 0}, turn, velmora::Space::Self);

  // A walk that starts from a stand starts both gaits from their beginning, in step.
  if (in.keyWentDown(Key::W) && (a->weight("walk") == 0 || a->weight("gallop") == 0)) {
    a->rewind("walk");
    a->rewind("gallop");
  }
  const bool moving = in.keyHeld(Key::W);
  const bool galloping = in.keyHeld(Key::LeftShift) || in.keyHeld(Key::RightShift);
  // With W and shift held the targets are walk 0 and gallop 1; with W released both are 0,
  // whatever shift does.
  a->blend("walk", moving && !galloping ? 1.0f : 0.0f, kGaitBlend);
  a->blend("gallop", moving && galloping ? 1.0f : 0.0f, kGaitBlend);

  for (const Action& action : kActions)
    if (in.keyWentDown(action.key)) a->crossFade(action.clip, kActionFade);
}

void RootMotionCharacterControlHORSE::lateUpdate() {
  const float dt = engine().time().deltaTime();
  // A frame without elapsed time would divide by zero below. The computer is not asked then
  // either, so its next look still covers that travel.
  if (!rootMotion || !mover || dt <= 0) return;
  const velmora::Vec3 travelled = transform().transformDirection(rootMotion->computeDisplacement());
  // The mover gets a speed: 0.1 units travelled in 0.02 s become 5 units per second.
  mover->simpleMove(travelled / dt);
}
