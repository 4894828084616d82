/*
 * Runs a pause board whose buttons are GUI textures looked up by name in the scene. At start it
 * notes the active scene, lays the buttons out in fractions of the screen and registers them with
 * their press actions; from then on each frame just passes a new pointer press to the button set.
 * Placing comes before registering, so that the references it fills in are set by the time they
 * are registered.
 */
#include "run/pauseScreen.h"

#include "core/SceneFlow.h"
#include "core/ScreenFractions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/Gui_PlayArea.h"
#include "run/mute.h"

#include <string_view>

using velmora::heightOver;
using velmora::wholeHeightOver;
using velmora::wholeWidthOver;
using velmora::widthOver;

void pauseScreen::start() {
  levelName = engine().scenes().activeSceneName();
  placeButtons();
  buildButtons();
}

void pauseScreen::placeButtons() {
  struct Placed {
    velmora::Ref<velmora::GuiTexture> pauseScreen::*field;
    std::string_view name;
    velmora::ScreenFraction x, y, width, height;
  };
  // Width and height are the same width-based fraction, which keeps the buttons square on any
  // screen shape.
  const Placed placed[] = {
      {&pauseScreen::resetBtn, "reset", widthOver(1.6f), wholeHeightOver(10), wholeWidthOver(7), wholeWidthOver(7)},
      {&pauseScreen::audioBtn, "mute", widthOver(2.2f), wholeHeightOver(10), wholeWidthOver(7), wholeWidthOver(7)},
      {&pauseScreen::homeBtn, "home", wholeWidthOver(20), wholeHeightOver(10), wholeWidthOver(7), wholeWidthOver(7)},
      {&pauseScreen::mGamesBtn, "Tgame", widthOver(4.5f), wholeHeightOver(10), wholeWidthOver(7), wholeWidthOver(7)},
      {&pauseScreen::closeBtn, "closebutton", widthOver(1.4f), heightOver(3.8f), wholeWidthOver(15),
       wholeWidthOver(15)},
  };
  for (const Placed& p : placed) {
    // A name that is not found leaves the field as it was, so a reference set beforehand is still
    // placed; the warning comes only when the field ends up empty.
    if (velmora::SceneObject* o = engine().find(p.name)) this->*p.field = o->getComponent<velmora::GuiTexture>();
    if (velmora::GuiTexture* t = (this->*p.field).get())
      velmora::setFractionInset(*t, p.x, p.y, p.width, p.height);
    else
      engine().log().warn("pause screen: no GUI texture named {}", p.name);
  }
}

void pauseScreen::playOn() {
  engine().time().setTimeScale(1);
  Gui_PlayArea::gamePause = false;
}

void pauseScreen::buildButtons() {
  buttons_
      .add({.texture = resetBtn,
            .onPress =
                [this] {
                  sceneObject().setActive(false);
                  // Time runs again before the load is asked for, so the character selection is
                  // not entered at the paused time scale.
                  playOn();
                  engine().scenes().loadScene(SceneNames::characterSelection);
                  mute::mute1 = false;
                }})
      .add({.texture = closeBtn,
            .onPress =
                [this] {
                  sceneObject().setActive(false);
                  playOn();
                  mute::mute1 = false;
                }})
      .add({.texture = mGamesBtn})
      .add({.texture = homeBtn,
            .onPress =
                [this] {
                  playOn();
                  engine().scenes().loadScene(SceneNames::Menu);
                  mute::mute1 = false;
                }})
      .add({.texture = audioBtn});
}

void pauseScreen::update() {
  const velmora::Input& input = engine().input();
  // Only the frame in which the pointer goes down counts, so holding it does not press again.
  if (input.pointerWentDown()) MovementControl(input.pointerPosition());
}

void pauseScreen::MovementControl(velmora::Vec2 position) { buttons_.pressStage(position); }
