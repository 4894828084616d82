// The store page "StorePage" (a column of offers dragged up and down, the coin video
// among them, and home), the older menu's extras page "menu" (a turntable with a horse, a
// slider of horse cards, the more-games icon with its sparks, the sound button and home)
// and its settings page "Settings" (the sound button, the tutorial's captions, home).
#include "content/OlderScreenParts.h"
#include "core/ObjectNames.h"
#include "core/decoration/AnimatedButton.h"
#include "menus/HelpScript.h"
#include "menus/objectsSlide.h"
#include "menus/settings.h"
#include "menus/spinner.h"
#include "menus/store_tween.h"
#include "menus/type3Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/AddCoins.h"

#include <string>

namespace olderscreens {

namespace {

using velmora::Vec3;

constexpr Vec3 kFlatView{0, 0, -10};
constexpr Vec3 kHomeAt{-8, 4.6f, 0};
constexpr Vec3 kHomeSize{1.5f, 1.2f, 0.2f};

// ---- store page ----
constexpr int kOffers = 6;
constexpr float kOfferSpacing = 2.2f;
constexpr Vec3 kOfferSize{6, 1.8f, 0.2f};
constexpr float kTouchAlpha = 0.02f;  // the drag area is all but unseen

// ---- extras ----
constexpr Vec3 kExtrasView{0, 12, -60};
constexpr Vec3 kTurntableAt{0, -5, 40};
constexpr Vec3 kIconAt{14, 10, 0};
constexpr Vec3 kSliderAt{0, -12, 0};
constexpr float kCardSpacing = 2.5f;
constexpr Vec3 kExtrasHomeAt{-28, 14, 0};
constexpr Vec3 kExtrasMgAt{14, 16, 0};
constexpr Vec3 kBigButton{4, 3, 0.5f};
constexpr Vec3 kSoundAt{0.88f, 0.82f, 1};

// ---- settings ----
constexpr Vec3 kSettingsSoundAt{0.45f, 0.55f, 1};
constexpr Vec3 kTiltRightAt{0.6f, 0.25f, 1};
constexpr Vec3 kTiltLeftAt{0.1f, 0.25f, 1};
constexpr Vec3 kSwipeUpAt{0.35f, 0.08f, 1};
constexpr Vec3 kSettingsMgAt{6, -3, 0};

}  // namespace

void buildStorePage(velmora::Engine& e) {
  auto& scroller = camera(e, kFlatView).addComponent<store_tween>();
  button(e, "Touch_tex", {0.5f, 0.5f, 0}, kTouchAlpha);
  velmora::SceneObject& offers = e.createObject("StoreItems");
  for (int i = 0; i < kOffers; ++i)
    prop(e, "StoreOffer" + std::to_string(i + 1), &offers.transform(),
         {0, 4.5f - kOfferSpacing * static_cast<float>(i), 1}, kOfferSize);
  // The coin video sits among the offers and scrolls with them.
  velmora::SceneObject& video =
      prop(e, "WatchVideoForCoins", &offers.transform(), {0, 4.5f + kOfferSpacing, 0.5f}, kOfferSize);
  video.addComponent<AddCoins>();
  video.addComponent<AnimatedButton>();
  scroller.TargetObject = &offers;
  prop(e, ObjectNames::Home, nullptr, kHomeAt, kHomeSize);
}

void buildExtrasPage(velmora::Engine& e) {
  velmora::SceneObject& view = camera(e, kExtrasView);
  view.transform().lookAt({0, 0, 10});
  view.addComponent<settings>();
  soundButton(e, "mute", kSoundAt);
  prop(e, ObjectNames::Home, nullptr, kExtrasHomeAt, kBigButton);
  prop(e, "Mg", nullptr, kExtrasMgAt, kBigButton);

  velmora::SceneObject& turntable = prop(e, "Turntable", nullptr, kTurntableAt);
  auto& turn = turntable.addComponent<spinner>();
  turn.myHero = &prop(e, "TurntableHorse", &turntable.transform(), spinner::kNear);

  velmora::SceneObject& icon = e.createObject("MoreGamesIcon");
  icon.transform().setPosition(kIconAt);
  auto& pulse = icon.addComponent<type3Script>();
  pulse.MGIcon = &prop(e, "MGIcon", &icon.transform(), {0, 0, 0});
  pulse.type3Spark1 = &prop(e, "type3Spark1", nullptr, kIconAt);
  pulse.type3Spark2 = &prop(e, "type3Spark2", nullptr, kIconAt);

  velmora::SceneObject& slider = e.createObject("Slider");
  slider.transform().setPosition(kSliderAt);
  velmora::SceneObject& cards = e.createObject("SliderCards", &slider.transform());
  for (int i = 0; i < 5; ++i)
    prop(e, "SliderCard" + std::to_string(i + 1), &cards.transform(), {kCardSpacing * static_cast<float>(i), 0, 0});
  slider.addComponent<objectsSlide>().targetObj = &cards;
}

void buildSettingsPage(velmora::Engine& e) {
  camera(e, kFlatView).addComponent<settings>();
  soundButton(e, "mute", kSettingsSoundAt);
  prop(e, ObjectNames::Home, nullptr, kHomeAt, kHomeSize);
  prop(e, "Mg", nullptr, kSettingsMgAt, kHomeSize);
  velmora::SceneObject& help = e.createObject("HowToPlay");
  auto& captions = help.addComponent<HelpScript>();
  captions.Tilt_Right = &button(e, "Tilt_Right", kTiltRightAt);
  captions.Tilt_Left = &button(e, "Tilt_Left", kTiltLeftAt);
  captions.Swipe_Up = &button(e, "Swipe_Up", kSwipeUpAt);
}

}  // namespace olderscreens
