/*
 * Runs a menu screen from start to scene change. Starting it sizes the buttons, launches the intro
 * tweens, fills the button table and starts the delayed music. After that each update waits for a
 * pointer press and tests it twice, first by a ray against the 3D scene and then against the
 * button table. The settings button slides a pop-up in and out by turns, with a static flag that
 * remembers which comes next.
 */
#include "menus/MenuPage.h"

#include "core/SceneFlow.h"
#include "core/ScreenFractions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

bool MenuPage::showSettings = true;

// Puts the flag back to its starting value, so the first settings press after a reset opens the
// pop-up.
VELMORA_STATIC_RESET(MenuPage) { MenuPage::showSettings = true; }

const velmora::MethodTable& MenuPage::callableMethods() {
  // playIntro names this method as a string in a tween's "oncomplete", so the name here must match
  // that string.
  static const velmora::MethodTable t{"MenuPage", {velmora::method("ShakeComplete", &MenuPage::ShakeComplete)}};
  return t;
}

namespace {
constexpr const char* kFadeEase = "easeincubic";
constexpr const char* kElastic = "easeOutElastic";
}  // namespace

void MenuPage::start() {
  sizeButtons();
  playIntro();
  buildButtons();
  startRoutine(PlayAudio());
}

void MenuPage::sizeButtons() {
  using velmora::wholeWidthOver;
  using velmora::widthOver;
  // Each row pairs a texture field with the width and height fractions it is given.
  struct Sized {
    velmora::Ref<velmora::GuiTexture> MenuPage::*field;
    velmora::ScreenFraction width, height;
  };
  const Sized sized[] = {
      {&MenuPage::Settings, wholeWidthOver(8), wholeWidthOver(8)},
      {&MenuPage::FBShare, wholeWidthOver(8), wholeWidthOver(8)},
      {&MenuPage::Store, wholeWidthOver(8), wholeWidthOver(8)},
      {&MenuPage::audioBtn, wholeWidthOver(8), wholeWidthOver(8)},
      {&MenuPage::MgBtn, wholeWidthOver(8), wholeWidthOver(8)},
      {&MenuPage::SettingsPop, widthOver(1.2f), widthOver(2.45f)},
      {&MenuPage::Lboard, wholeWidthOver(10), wholeWidthOver(10)},
      {&MenuPage::Achievments, wholeWidthOver(10), wholeWidthOver(10)},
      {&MenuPage::playBtn, wholeWidthOver(6), wholeWidthOver(6)},
  };
  // A field the scene left empty is skipped, so a menu without some of these buttons still starts.
  for (const Sized& s : sized)
    if (velmora::GuiTexture* t = (this->*s.field).get()) velmora::setFractionInset(*t, s.width, s.height);
}

void MenuPage::playIntro() {
  velmora::TweenService& tw = engine().tweens();
  auto fadeIn = [&tw](const velmora::Ref<velmora::GuiTexture>& t, float time, float delay) {
    if (t) tw.fadeTo(*t, {{"alpha", 1.0f}, {"time", time}, {"delay", delay}, {"easetype", kFadeEase}});
  };
  if (Player) tw.moveTo(*Player, {{"z", 0.0f}, {"time", 5.0f}});
  if (title) tw.fadeTo(*title, {{"alpha", 1.0f}, {"time", 0.5f}, {"easetype", kFadeEase}});
  if (playBtn) {
    // When this fade ends, the tween calls ShakeComplete by name on this component's own scene
    // object, hence the explicit target.
    tw.fadeTo(*playBtn, {{"alpha", 1.0f},
                         {"time", 1.0f},
                         {"delay", 2.0f},
                         {"easetype", kFadeEase},
                         {"oncomplete", "ShakeComplete"},
                         {"oncompletetarget", &sceneObject()}});
    // Starts at 2.5 s, halfway through the fade that runs from 2 s to 3 s, so the button changes
    // size while it is still appearing.
    tw.scaleTo(
        *playBtn,
        {{"scale", velmora::Vec3{0.13f, 0.07f, 54.6f}}, {"time", 1.0f}, {"delay", 2.5f}, {"easetype", kElastic}});
  }
  fadeIn(Store, 0.7f, 3);
  if (title) {
    // Waits until 2 s, well after the title's own fade has ended at 0.5 s.
    tw.moveTo(*title, {{"x", -10.4f}, {"y", 17.25f}, {"time", 1.0f}, {"delay", 2.0f}, {"easetype", kElastic}});
    tw.scaleTo(*title, {{"scale", velmora::Vec3{29, 29, 29}}, {"time", 2.0f}, {"delay", 2.0f}, {"easetype", kElastic}});
  }
  fadeIn(Settings, 0.5f, 2);
  fadeIn(Mg, 0.5f, 2);
  fadeIn(FBShare, 0.5f, 3);
  fadeIn(Lboard, 0.5f, 3.2f);
  fadeIn(Achievments, 0.5f, 3.2f);
}

void MenuPage::buildButtons() {
  buttons_
      .add({.texture = Settings,
            .onPress =
                [this] {
                  // show() must get the flag before it flips: the first press passes true and
                  // opens the pop-up, the next passes false and closes it.
                  show(showSettings);
                  showSettings = !showSettings;
                }})
      .add({.texture = playBtn,
            .onPress = [this] { SceneFlow::loadThroughLoadingScene(engine(), SceneNames::HorseSelection); }})
      .add({.texture = Store,
            .onPress = [this] { SceneFlow::loadThroughLoadingScene(engine(), SceneNames::StorePage); }})
      // Share, leaderboard and achievements answer no press here.
      .add({.texture = FBShare})
      .add({.texture = Lboard})
      .add({.texture = Achievments});
}

void MenuPage::update() {
  velmora::Engine& e = engine();
  // Acts only on the frame the pointer goes down, so holding it does not start a load again.
  if (!e.input().pointerWentDown()) return;
  const velmora::Vec2 at = e.input().pointerPosition();
  if (velmora::Camera* camera = e.mainCamera()) {
    ray = camera->screenPointToRay(at);
    // The result is empty when the ray meets nothing, so the test below checks the hit and its
    // collider before it reads the name.
    hit = app().physics().raycast(ray);
    if (hit && hit->collider && hit->collider->sceneObject().name() == kPlayButton)
      SceneFlow::loadThroughLoadingScene(e, SceneNames::Game);
  }
  // Also when the 3D button has started a load: a press on both ends where the buttons say.
  MovementControl(at);
}

void MenuPage::MovementControl(velmora::Vec2 position) { buttons_.pressStage(position); }

void MenuPage::show(bool boo) {
  velmora::TweenService& tw = engine().tweens();
  // The caller names the one axis to move, and both tweens last 1 s. fadeFirst changes only which
  // of the two is started first.
  auto slide = [&tw](const velmora::Ref<velmora::GuiTexture>& t, const char* axis, float to, float alpha,
                     bool fadeFirst) {
    if (!t) return;
    if (fadeFirst) tw.fadeTo(*t, {{"alpha", alpha}, {"time", 1.0f}});
    tw.moveTo(*t, {{axis, to}, {"time", 1.0f}});
    if (!fadeFirst) tw.fadeTo(*t, {{"alpha", alpha}, {"time", 1.0f}});
  };
  if (boo) {
    slide(audioBtn, "x", 0.13f, 1, false);
    slide(MgBtn, "x", 0.7f, 1, false);
    slide(SettingsPop, "y", 0.095f, 1, false);
  } else {
    // Takes each piece to a negative position and fades it to alpha 0, undoing the values of the
    // branch above.
    slide(audioBtn, "x", -0.2f, 0, false);
    slide(MgBtn, "x", -0.2f, 0, false);
    slide(SettingsPop, "y", -0.3f, 0, true);
  }
}

velmora::Routine MenuPage::PlayAudio() {
  // Suspends only this routine, so the intro and the buttons carry on during the wait.
  co_await velmora::WaitSeconds{kMusicDelay};
  if (auto* music = sceneObject().getComponent<velmora::AudioSource>()) music->play();
}

void MenuPage::ShakeComplete() { engine().log().info("The shake completed!"); }
