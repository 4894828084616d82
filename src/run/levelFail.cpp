/*
 * Finds the board's three texts by name at start, then waits in the GUI pass for the runner to
 * stop. countRun then gathers coins and distance once, and update writes the results to the texts
 * every frame, so they show zeros until the count is done. update also casts each press from the
 * main camera into the physics world to find the button hit.
 */
#include "run/levelFail.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "core/ScreenFractions.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "run/Gui_PlayArea.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

#include <algorithm>
#include <string_view>

namespace {
constexpr int kTextDivisor = 18;
constexpr int kBoldDivisor = 20;
constexpr velmora::Color kWhite{1, 1, 1, 1};
}  // namespace

void levelFail::start() {
  auto text = [this](std::string_view name) -> velmora::GuiText* {
    velmora::SceneObject* o = engine().find(name);
    // A name not found, or an object without a GuiText, leaves the reference empty, and update
    // skips it.
    return o ? o->getComponent<velmora::GuiText>() : nullptr;
  };
  highTxt = text("bestTxt");
  Coins = text("Coins");
  Distance = text("distanceTxt");
}

void levelFail::onGUI() {
  const velmora::Screen& screen = engine().screen();
  textStyle.textColor = kWhite;
  textStyle.bold = false;
  textStyle.fontSize = velmora::screenFontSize(screen, kTextDivisor);
  textStyle2.textColor = kWhite;
  textStyle2.bold = true;
  textStyle2.fontSize = velmora::screenFontSize(screen, kBoldDivisor);
  // This pass keeps repeating after the runner stops, so tempBool is what prevents the coins from
  // being added to the balance again.
  if (!tempBool && PlyerMStright::mee && PlyerMStright::mee->StopRun) countRun();
}

void levelFail::countRun() {
  velmora::PrefsStore& prefs = app().prefs();
  // Without a play-area screen the run counts as 0 coins; a missing follow camera likewise gives
  // distance 0.
  const int runCoins = Gui_PlayArea::gui ? Gui_PlayArea::gui->Coins : 0;
  TotalCoins = Balance::add(prefs, GameEnums::Coins, runCoins);
  TotalDistancePrev = prefs.getInt(GameEnums::Distance);
  TotalDistance = SmoothFollowCs::mee ? SmoothFollowCs::mee->distanceTraveled : 0;
  // A stored 400 against a run of 350 keeps 400; a run of 520 gives 520.
  BestDistance = std::max(TotalDistancePrev, TotalDistance);
  tempBool = true;
}

void levelFail::update() {
  velmora::Engine& e = engine();
  if (e.input().pointerWentDown()) pressed(e.input().pointerPosition());
  const int fontSize = velmora::screenFontSize(e.screen(), kTextDivisor);
  if (highTxt) {
    highTxt->fontSize = fontSize;
    highTxt->setNumber(BestDistance);
  }
  if (Coins) {
    Coins->fontSize = fontSize;
    Coins->setNumber(TotalCoins);
  }
  if (Distance) {
    Distance->fontSize = fontSize;
    Distance->setNumber(TotalDistance);
  }
}

// "mg", "achievs", "LB" and "fb" are buttons of the board that do nothing.
void levelFail::pressed(velmora::Vec2 position) {
  velmora::Camera* camera = engine().mainCamera();
  if (!camera) return;
  const auto hit = app().physics().raycast(camera->screenPointToRay(position));
  if (!hit || !hit->collider) return;
  const std::string& name = hit->collider->sceneObject().name();
  if (name == "replay")
    SceneFlow::loadThroughLoadingScene(engine(), SceneNames::Game);
  else if (name == "home")
    SceneFlow::loadThroughLoadingScene(engine(), SceneNames::Menu);
}
