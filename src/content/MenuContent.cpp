#include "content/MenuContent.h"
#include "core/SceneFlow.h"

#include "content/MenuBoardsContent.h"
#include "content/MenuServicesContent.h"
#include "content/SceneButton.h"
#include "core/BGSoundManager.h"
#include "core/DontDestroy.h"
#include "core/Tags.h"
#include "menus/HorseSelectionTween.h"
#include "menus/ImageFillControllernew.h"
#include "menus/UnlockAll.h"
#include "menus/WatchToUnlockWeapon.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/UiImage.h"
#include "platform/engine/present/UiText.h"
#include "platform/physics/BoxCollider.h"
#include "remoteconfig/WebViewExit.h"

#include <array>
#include <string>
#include <string_view>

using velmora::Vec3;

namespace {

// The menu's camera shows the whole line-up from here; browsing takes it to each horse.
constexpr Vec3 kLineUpView{26.55f, -6, -23.21f};
// Each horse stands ahead of and below its camera stop.
constexpr std::array<Vec3, HorseSelectionTween::kHorses> kHorseStands{Vec3{25, -7.5f, -4},  Vec3{36, -7.5f, 100},
                                                                      Vec3{42, -7.5f, 181}, Vec3{47, -7.5f, 259},
                                                                      Vec3{51, -7.5f, 339}, Vec3{56, -7.5f, 419}};

// The world buttons ride with the camera, 10 units ahead of it (60 degree view, 16:9):
// the watch-to-unlock button under the shown horse's price tag, around the middle of the
// screen's lower third, and the coin video at the right, under the coin icon.
constexpr Vec3 kVideoButtonOffset{0, -1.96f, 10};
constexpr Vec3 kVideoButtonSize{2, 0.8f, 0.1f};
constexpr Vec3 kCoinVideoOffset{8.42f, 2.54f, 10};
constexpr Vec3 kCoinVideoSize{1.4f, 0.8f, 0.1f};

// Videos to watch for horse N (index N - 1); only horse 2's button is ever offered.
constexpr std::array<int, HorseSelectionTween::kHorses> kVideosToUnlock{0, 3, 4, 5, 6, 7};

velmora::SceneObject& worldButton(velmora::Engine& engine, std::string name, velmora::Transform& camera, Vec3 offset,
                                  Vec3 size) {
  velmora::SceneObject& button = engine.createObject(std::move(name), &camera);
  button.transform().setLocalPosition(offset);
  auto& collider = button.addComponent<velmora::BoxCollider>(size);
  collider.setIsTrigger(true);
  return button;
}

void buildVideoButtons(velmora::Engine& engine, HorseSelectionTween& screen, velmora::Transform& camera) {
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse) {
    velmora::SceneObject& button =
        worldButton(engine, "VideoBtn" + std::to_string(horse), camera, kVideoButtonOffset, kVideoButtonSize);
    screen.VideoBtns[static_cast<size_t>(horse - 1)] = &button;
    if (horse == 1) continue;  // horse 1 is always the player's
    auto& watch = button.addComponent<WatchToUnlockWeapon>();
    watch.TotalViews = kVideosToUnlock[static_cast<size_t>(horse - 1)];
    watch.Isbull2 = horse == 2;
    watch.Isbull3 = horse == 3;
    watch.Isbull4 = horse == 4;
    watch.Isbull5 = horse == 5;
    watch.Isbull6 = horse == 6;
    watch.WatchText = &engine.createObject("WatchText", &button.transform()).addComponent<velmora::UiText>();
  }
}

void buildHorses(velmora::Engine& engine, HorseSelectionTween& screen) {
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse) {
    velmora::SceneObject& model = engine.createObject("Horse" + std::to_string(horse));
    model.transform().setPosition(kHorseStands[static_cast<size_t>(horse - 1)]);
    model.addComponent<velmora::Animator>().setBool("run", false);
    screen.horsesArray[static_cast<size_t>(horse - 1)] = &model;
  }
}

void buildMenuScene(velmora::Engine& engine) {
  velmora::SceneObject& camera = engine.createObject("Main Camera");
  camera.setTag(Tags::MainCamera);
  camera.transform().setPosition(kLineUpView);
  camera.addComponent<velmora::Camera>();
  camera.addComponent<velmora::AudioSource>();
  auto& screen = camera.addComponent<HorseSelectionTween>();
  screen.BullSelection = engine.resources().clip("BullSelection", 1.5f);
  screen.MenuRR = engine.resources().clip("MenuRR", 1.0f);

  buildMenuBoards(engine, screen);
  buildMenuServices(engine, screen);
  buildHorses(engine, screen);
  buildVideoButtons(engine, screen, camera.transform());

  // Switched on with the selection board: a video that doubles the coin balance.
  velmora::SceneObject& coinVideo =
      worldButton(engine, "WatchVideoToAddCoins", camera.transform(), kCoinVideoOffset, kCoinVideoSize);
  coinVideo.addComponent<UnlockAll>();
  coinVideo.addComponent<SceneButton>().onClick = "AddCoins";
  coinVideo.setActive(false);
  screen.WatchVideoToAddCoins = &coinVideo;

  buildClickSoundPlayer(engine);
  buildSplash(engine);
  // The back key offers the exit page the configuration names instead of quitting.
  engine.createObject("WebViewExit").addComponent<WebViewExit>();
}

}  // namespace

void registerMenuContent(velmora::App& app) {
  app.engine().scenes().registerScene(std::string(SceneNames::HorseSelection), buildMenuScene);
}

velmora::SceneObject& buildClickSoundPlayer(velmora::Engine& engine) {
  velmora::SceneObject& player = engine.createObject("BGSoundManager");
  auto& source = player.addComponent<velmora::AudioSource>();
  auto& sounds = player.addComponent<BGSoundManager>();
  sounds.Source = &source;
  sounds.SoundClips = {engine.resources().clip("playButton", 0.4f), engine.resources().clip("buttonClick", 0.2f)};
  return player;
}

velmora::SceneObject& buildPurchaseManager(velmora::Engine& engine) {
  velmora::SceneObject& object = engine.createObject("InAppPurchaseManager");
  object.addComponent<DontDestroy>();
  object.addComponent<InAppPurchaseManager>();
  return object;
}

velmora::SceneObject& buildSplash(velmora::Engine& engine) {
  velmora::SceneObject& splash = engine.createObject("Splash");
  // Inactive before its components arrive: the splash keeps itself only once enabled.
  splash.setActive(false);
  auto& fill = engine.createObject("SplashFill", &splash.transform()).addComponent<velmora::UiImage>();
  fill.sprite = engine.resources().texture("SplashFill");
  splash.addComponent<ImageFillControllernew>().fillImage = &fill;
  return splash;
}
