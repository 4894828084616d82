#pragma once

// The horse-selection menu as it ships, opened as the player would open it, with the
// helpers the menu-scene tests share: clicks on GUI textures and on world buttons, the
// trace, and the ad controller as the launch scene leaves it.

#include "content/LoadingContent.h"
#include "content/MenuContent.h"
#include "core/SceneFlow.h"
#include "menus/HorseSelectionTween.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shippedmenu {

// A base64 text as the billing settings expect one (any such text is accepted).
inline constexpr std::string_view kPublicKey = "TUlJQklqQU5CZ2txaGtpRzl3MEJBUUVGQUFPQ0FROEFNSUlCQ2dLQ0FRRUE=";

inline velmora::AppConfig menuConfig(std::filesystem::path prefsPath = {}) {
  velmora::AppConfig c;
  c.prefsPath = std::move(prefsPath);
  c.settings.set("billing.publicKey", std::string(kPublicKey));
  const char* prices[] = {"$1.99", "$0.99", "$1.49", "$2.49", "$2.99", "$3.99"};
  for (size_t i = 0; i < InAppPurchaseManager::allSkus.size(); ++i)
    c.settings.set("billing.sandbox.price." + InAppPurchaseManager::allSkus[i], prices[i]);
  c.settings.set("ads.rewardedUnit", "unit-rewarded");
  c.settings.set("ads.appOpenUnit", "unit-app-open");
  return c;
}

// Sandbox timings: a billing answer comes 0.2 s after its call; the menu board is at rest
// 1.5 s after the scene's first frame, the selection board 2.5 s after it was asked for.
inline constexpr double kBillingAnswer = 0.25;
inline constexpr double kMenuBoardIn = 1.6;
inline constexpr double kSelectionBoardIn = 2.6;
inline constexpr double kArrowGate = 3.05;
inline constexpr double kBrowse = 2.1;
// An ad loads 0.5 s after its request; a shown video pays and closes 1 s after its show.
inline constexpr double kAdLoad = 0.6;
inline constexpr double kVideo = 1.2;

inline GoogleAdMobController_Single& addAdController(velmora::App& app) {
  auto& ads = app.engine().createObject("GoogleAdMobController").addComponent<GoogleAdMobController_Single>();
  ads._rewarded_VideoAd_ID = "unit-rewarded";
  ads.appOpenAd_ID = "unit-app-open";
  return ads;
}

struct MenuGame {
  velmora::App app;

  // `beforeOpen` runs on the fresh App before the menu opens (set entries, add a manager).
  explicit MenuGame(const std::function<void(velmora::App&)>& beforeOpen = {}, std::filesystem::path prefsPath = {})
      : app(menuConfig(std::move(prefsPath))) {
    app.engine().trace().keepInMemory(true);
    registerLoadingContent(app);
    registerMenuContent(app);
    if (beforeOpen) beforeOpen(app);
    open();
  }

  // Loads the menu and runs its first frame.
  void open() {
    app.engine().scenes().loadScene(SceneNames::HorseSelection);
    app.engine().runFrames(2);
  }

  HorseSelectionTween& screen() { return *HorseSelectionTween::Inst; }
  velmora::PrefsStore& prefs() { return app.prefs(); }

  velmora::GuiTexture& gui(std::string_view name) {
    velmora::SceneObject* o = app.engine().findIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<velmora::GuiTexture>();
  }

  // A finger down in one frame and up in the next, at the same place.
  void click(velmora::Vec2 at) {
    app.engine().input().script().press(at);
    app.engine().step();
    app.engine().input().script().release(at);
    app.engine().step();
  }
  void click(const velmora::GuiTexture& t) { click(t.screenRect().center()); }
  void click(std::string_view name) { click(gui(name)); }
  // Where a world object (a watch-to-unlock button) shows on screen.
  velmora::Vec2 onScreen(const velmora::SceneObject& o) {
    const velmora::Vec3 p = app.engine().mainCamera()->worldToScreenPoint(o.transform().position());
    return {p.x, p.y};
  }
  void tapWorld(const velmora::SceneObject& o) {
    app.engine().input().script().tap(onScreen(o));
    app.engine().step();
  }

  // From the first frame: the menu board comes in, then the selection board.
  void openSelection() {
    app.engine().runFor(kMenuBoardIn);
    click("Menuplay");
    app.engine().runFor(kSelectionBoardIn);
  }
  // Browses forward once the arrows accept it, and waits for the horse to be shown.
  void browseForward() {
    click("next");
    app.engine().runFor(kBrowse);
  }
  void waitForArrows() { app.engine().runFor(kArrowGate); }

  size_t logged(std::string_view text) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["text"] == text) ++n;
    return n;
  }
  std::vector<std::string> scenesLoaded() {
    std::vector<std::string> names;
    for (const auto& e : app.engine().trace().eventsOf("scene")) names.push_back(e["name"].get<std::string>());
    return names;
  }
};

}  // namespace shippedmenu
