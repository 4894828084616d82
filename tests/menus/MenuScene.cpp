// A horse-selection scene for the menu tests, wired by hand from the screen's own parts:
// the camera carrying the screen, the GUI textures it finds by name, six horses with
// their animators, the watch-to-unlock buttons riding with the camera and the
// click-sound player. Positions and sizes are this fixture's own; each texture waits
// where the screen's exit tweens leave it, so the entrances the tests watch start from
// where the screen expects.
#include "MenuGame.h"

#include "core/BGSoundManager.h"
#include "core/SceneFlow.h"
#include "core/Tags.h"
#include "menus/HorseSelectionTween.h"
#include "menus/UnlockAll.h"
#include "menus/WatchToUnlockWeapon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/UiText.h"
#include "platform/physics/BoxCollider.h"

#include <string>

namespace menutest {

namespace {

using velmora::GuiTexture;
using velmora::Vec2;
using velmora::Vec3;

// The camera's view of the whole line-up, where the screen takes it back to.
constexpr Vec3 kLineUpView{26.55f, -6, -23.21f};
// World buttons ride 10 ahead of the camera, below the middle of the view.
constexpr Vec3 kVideoButtonOffset{0, -1.96f, 10};
constexpr Vec3 kCoinVideoOffset{8.42f, 2.54f, 10};
constexpr Vec3 kWorldButtonSize{1.4f, 0.8f, 0.1f};

GuiTexture& texture(velmora::Engine& e, const std::string& name, Vec2 size, Vec3 at) {
  velmora::SceneObject& o = e.createObject(name);
  o.transform().setPosition(at);
  o.transform().setLocalScale({0, 0, 1});  // the scale offset press feedback tweens
  auto& t = o.addComponent<GuiTexture>();
  t.texture = e.resources().texture(name, static_cast<int>(size.x), static_cast<int>(size.y));
  t.setAuthoredSize(size);
  t.setPixelInset({0, 0, size.x, size.y});
  return t;
}

velmora::SceneObject& worldButton(velmora::Engine& e, const std::string& name, velmora::Transform& camera,
                                  Vec3 offset) {
  velmora::SceneObject& b = e.createObject(name, &camera);
  b.transform().setLocalPosition(offset);
  b.addComponent<velmora::BoxCollider>(kWorldButtonSize).setIsTrigger(true);
  return b;
}

void boards(velmora::Engine& e, HorseSelectionTween& screen) {
  texture(e, "horseTitle", {700, 200}, {0.25f, 2, 1});
  texture(e, "MenuSetting", {200, 200}, {0.015f, -0.48f, 1});
  texture(e, "Menuplay", {500, 250}, {0.2f, -0.7f, 1});

  texture(e, "selectHorseBoard", {1200, 240}, {0.1832552f, 0.99f, 0});
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse)
    texture(e, "Horse" + std::to_string(horse) + "GUI", {500, 400}, {1.07f, 0.5786686f, 1});
  texture(e, "previous", {150, 150}, {-0.13f, -0.13f, 1});
  texture(e, "next", {150, 150}, {0.9012551f, -0.13f, 1});
  texture(e, "Selectionplay", {400, 150}, {0.44f, -0.49f, 1});
  texture(e, "SelectionHome", {200, 200}, {0.599f, -0.49f, 1});
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse)
    screen.CharCost[static_cast<size_t>(horse - 1)] =
        &texture(e, "CharCost" + std::to_string(horse), {316, 64}, {1.5f, 0.45f, 1});
  screen.CoinsTexture = &texture(e, "CoinsTexture", {236, 64}, {-1, 0.9f, 1});
  velmora::SceneObject& label = e.createObject("CoinsText_HS");
  label.transform().setPosition({0.87f, 0.955f, 2});
  screen.CoinsText_HS = &label.addComponent<velmora::GuiText>();

  texture(e, "SettingsBoard", {1300, 800}, {0.19f, 1.1f, 0});
  texture(e, "SettingsHome", {200, 200}, {0.2599998f, -0.33f, 1});
  texture(e, "soundOn", {200, 200}, {0.5999999f, -0.33f, 1});

  texture(e, "StoreBoard", {1500, 900}, {0.19f, 1.07f, 0});
  screen.BuyNoAds = &texture(e, "BuyNoAds", {120, 120}, {-0.34f, 0.1200008f, 1});
  // The shop's buy buttons stand in a column at the left edge, clear of every board.
  screen.BuyHorses = &texture(e, "BuyHorses", {120, 120}, {0.01f, 0.84f, 3});
  texture(e, "BuyCoinsPack1", {120, 120}, {0.01f, 0.48f, 3});
  texture(e, "BuyCoinsPack2", {120, 120}, {0.01f, 0.60f, 3});
  texture(e, "BuyCoinsPack3", {120, 120}, {0.01f, 0.72f, 3});
  screen.StoreHome = &texture(e, "StoreHome", {150, 150}, {0.3799996f, -0.28f, 1});
  screen.moregamesStore = &texture(e, "moregamesStore", {150, 150}, {0.5299997f, -0.28f, 1});
  screen.UnloclAllBulls = &texture(e, "UnloclAllBulls", {120, 120}, {0.08f, 0.84f, 3}).sceneObject();
  screen.NoAds = &texture(e, "NoAds", {120, 120}, {0.08f, 0.72f, 3}).sceneObject();
}

void horses(velmora::Engine& e, HorseSelectionTween& screen, velmora::Transform& camera) {
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse) {
    const auto i = static_cast<size_t>(horse - 1);
    velmora::SceneObject& model = e.createObject("Horse" + std::to_string(horse));
    model.transform().setPosition({25.0f + 6 * i, -7.5f, -4.0f + 85 * i});
    model.addComponent<velmora::Animator>().setBool("run", false);
    screen.horsesArray[i] = &model;

    velmora::SceneObject& button = worldButton(e, "VideoBtn" + std::to_string(horse), camera, kVideoButtonOffset);
    screen.VideoBtns[i] = &button;
    if (horse == 1) continue;  // horse 1 is always the player's
    auto& watch = button.addComponent<WatchToUnlockWeapon>();
    watch.TotalViews = horse + 1;
    watch.Isbull2 = horse == 2;
    watch.Isbull3 = horse == 3;
    watch.Isbull4 = horse == 4;
    watch.Isbull5 = horse == 5;
    watch.Isbull6 = horse == 6;
    watch.WatchText = &e.createObject("WatchText", &button.transform()).addComponent<velmora::UiText>();
  }
}

void buildMenuScene(velmora::Engine& e) {
  velmora::SceneObject& camera = e.createObject("Main Camera");
  camera.setTag(Tags::MainCamera);
  camera.transform().setPosition(kLineUpView);
  camera.addComponent<velmora::Camera>();
  camera.addComponent<velmora::AudioSource>();
  auto& screen = camera.addComponent<HorseSelectionTween>();
  screen.BullSelection = e.resources().clip("BullSelection", 1.5f);
  screen.MenuRR = e.resources().clip("MenuRR", 1.0f);
  boards(e, screen);
  horses(e, screen, camera.transform());

  velmora::SceneObject& coinVideo = worldButton(e, "WatchVideoToAddCoins", camera.transform(), kCoinVideoOffset);
  coinVideo.addComponent<UnlockAll>();
  coinVideo.setActive(false);
  screen.WatchVideoToAddCoins = &coinVideo;

  velmora::SceneObject& clicks = e.createObject("BGSoundManager");
  auto& sounds = clicks.addComponent<BGSoundManager>();
  sounds.Source = &clicks.addComponent<velmora::AudioSource>();
  sounds.SoundClips = {e.resources().clip("playButton", 0.4f), e.resources().clip("buttonClick", 0.2f)};
}

}  // namespace

void registerMenuScenes(velmora::App& app) {
  velmora::SceneManager& scenes = app.engine().scenes();
  scenes.registerScene(std::string(SceneNames::HorseSelection), buildMenuScene);
  // Where the screen leaves to; what it holds is no business of the menu's.
  scenes.registerScene(std::string(SceneNames::LoadingScene), [](velmora::Engine&) {});
}

}  // namespace menutest
