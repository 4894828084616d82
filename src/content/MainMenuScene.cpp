// The older main menu "Menu": the title and the horse come into view, the buttons fade
// in (they start unseen), the 3D play button stands beside the horse, and the settings
// pop-up waits below the screen with its sound and more-games buttons off to the left.
#include "content/OlderScreenParts.h"
#include "core/TempPrefs.h"
#include "core/decoration/AnimatedButton.h"
#include "core/decoration/SpriteFader.h"
#include "menus/MenuPage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"

namespace olderscreens {

namespace {

using velmora::Vec3;

constexpr Vec3 kCameraAt{0, 8, -35};
constexpr Vec3 kTitleFrom{-10.4f, 40, 0};
constexpr Vec3 kTitleScale{5, 5, 5};
constexpr Vec3 kHorseFrom{0, 0, 80};
constexpr Vec3 kPlayButtonAt{9, 2, -5};
constexpr Vec3 kPlayButtonSize{5, 2.5f, 1};
// A glow behind the 3D play button comes and goes.
constexpr Vec3 kGlowBehind{0, 0, 1};
constexpr float kGlowFaintest = 0.2f;
constexpr float kGlowBrightest = 0.8f;
constexpr float kGlowSeconds = 1.5f;
// The more-games button swells by a hundredth of the screen's width (and as much of its
// height) a pulse.
constexpr Vec3 kMoreGamesSwell{0.01f, 0.0178f, 0};

// Anchors, screen fractions from the bottom left.
constexpr Vec3 kPlayAt{0.44f, 0.22f, 1};
constexpr Vec3 kStoreAt{0.8f, 0.25f, 1};
constexpr Vec3 kSettingsAt{0.02f, 0.03f, 1};
constexpr Vec3 kShareAt{0.86f, 0.03f, 1};
constexpr Vec3 kPlusAt{0.74f, 0.03f, 1};
constexpr Vec3 kLeaderboardAt{0.02f, 0.84f, 1};
constexpr Vec3 kAchievementsAt{0.11f, 0.84f, 1};
constexpr Vec3 kMoreGamesAt{0.88f, 0.82f, 1};
// The pop-up and its buttons where its closing moves leave them.
constexpr Vec3 kPopAt{0.09f, -0.3f, 2};
constexpr Vec3 kPopSoundAt{-0.2f, 0.15f, 3};
constexpr Vec3 kPopMoreGamesAt{-0.2f, 0.15f, 3};
constexpr float kUnseen = 0;

}  // namespace

void buildMainMenu(velmora::Engine& e) {
  velmora::SceneObject& view = camera(e, kCameraAt);
  view.addComponent<velmora::AudioSource>().clip = e.resources().clip("MenuMusic", 60);
  view.getComponent<velmora::AudioSource>()->loop = true;
  auto& page = view.addComponent<MenuPage>();

  velmora::SceneObject& title = prop(e, "MenuTitle", nullptr, kTitleFrom);
  title.transform().setLocalScale(kTitleScale);
  title.getComponent<velmora::Renderer>()->setAlpha(kUnseen);
  page.title = &title;
  page.Player = &prop(e, "MenuHorse", nullptr, kHorseFrom);
  velmora::SceneObject& play3d = prop(e, MenuPage::kPlayButton, nullptr, kPlayButtonAt, kPlayButtonSize);
  auto& glow = prop(e, "PlayButtonGlow", &play3d.transform(), kGlowBehind).addComponent<SpriteFader>();
  glow.from = kGlowFaintest;
  glow.to = kGlowBrightest;
  glow.duration = kGlowSeconds;

  page.playBtn = &button(e, "playBtn", kPlayAt, kUnseen);
  page.Store = &button(e, "Store", kStoreAt, kUnseen);
  page.Settings = &button(e, "Settings", kSettingsAt, kUnseen);
  page.FBShare = &button(e, "FBShare", kShareAt, kUnseen);
  page.Gplus = &button(e, "Gplus", kPlusAt, kUnseen);
  page.Lboard = &button(e, "Lboard", kLeaderboardAt, kUnseen);
  page.Achievments = &button(e, "Achievments", kAchievementsAt, kUnseen);
  page.Mg = &button(e, "Mg", kMoreGamesAt, kUnseen);
  page.Mg->sceneObject().addComponent<AnimatedButton>().swell = kMoreGamesSwell;
  page.SettingsPop = &button(e, "SettingsPop", kPopAt, kUnseen);
  page.audioBtn = &soundButton(e, "audioBtn", kPopSoundAt, kUnseen);
  page.MgBtn = &button(e, "MgBtn", kPopMoreGamesAt, kUnseen);

  // The older screens count the level-fail ads from here.
  e.createObject("TempPrefs").addComponent<TempPrefs>();
}

}  // namespace olderscreens
