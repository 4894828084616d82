// The swipe character selection "characterSelection": seven characters in a row with a
// camera stop before each, their price and title over them, a strip of portraits that
// the arrows scroll, and the buttons riding with the camera: play-or-buy below, home and
// store above.
#include "content/OlderScreenParts.h"
#include "core/SceneFlow.h"
#include "core/decoration/AnimatedButton.h"
#include "menus/characterSelTween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TextMesh.h"

#include <string>

namespace olderscreens {

namespace {

using velmora::Vec3;

constexpr float kSpacing = 3;
constexpr float kStopDistance = 13;  // the camera stands 3 nearer than its stop
constexpr float kStopHeight = 2;
constexpr Vec3 kLabelAbove{0, 2.2f, 0};
constexpr Vec3 kTitleAbove{0, 2.9f, 0};
constexpr Vec3 kCharacterSize{1.6f, 2, 1};
constexpr Vec3 kPortraitsAt{3, -2.6f, 1};  // the strip's start; each portrait one further
constexpr float kPortraitSpacing = 1;
// On the camera, in its space.
constexpr Vec3 kPlayOrBuyAt{0, -2.8f, 8};
constexpr Vec3 kPlayOrBuySize{2.4f, 0.9f, 0.2f};
constexpr Vec3 kHomeAt{-6.5f, 3.5f, 9};
constexpr Vec3 kStoreAt{6.5f, 3.5f, 9};
constexpr Vec3 kNextAt{5.5f, -2.8f, 8};
constexpr Vec3 kPrevAt{-5.5f, -2.8f, 8};
constexpr Vec3 kCornerButtonSize{1.2f, 1.2f, 0.2f};
// Screen anchors.
constexpr Vec3 kHomeGuiAt{0.01f, 0.88f, 1};
constexpr Vec3 kCoinsAt{0.8f, 0.95f, 1};

}  // namespace

void buildCharacterSelection(velmora::Engine& e) {
  velmora::SceneObject& view = camera(e, {0, kStopHeight, -kStopDistance + characterSelTween::kViewFromStop.z});
  auto& screen = view.addComponent<characterSelTween>();

  const char* const titles[] = {"Thunder", "Storm", "Blaze", "Shadow", "Comet", "Zephyr", "Titan"};
  for (int i = 0; i < characterSelTween::kCharacters; ++i) {
    const auto slot = static_cast<size_t>(i);
    const std::string n = std::to_string(i + 1);
    const float x = kSpacing * static_cast<float>(i);
    velmora::SceneObject& stop = e.createObject("Place" + n);
    stop.transform().setPosition({x, kStopHeight, -kStopDistance});
    screen.place[slot] = &stop.transform();
    // A tap on a character chooses it: the characters are the "Ch" buttons.
    velmora::SceneObject& character = prop(e, "Ch" + n, nullptr, {x, 0, 0}, kCharacterSize);
    if (i == 0) character.transform().setLocalScale(Vec3{2});
    screen.MainChars[slot] = &character;
    velmora::SceneObject& price = e.createObject("Price" + n);
    price.transform().setPosition(Vec3{x, 0, 0} + kLabelAbove);
    price.addComponent<velmora::TextMesh>().setText(i == 0 ? "FREE" : std::to_string(characterSelTween::kPrices[slot]));
    velmora::SceneObject& title = e.createObject("Title" + n);
    title.transform().setPosition(Vec3{x, 0, 0} + kTitleAbove);
    title.addComponent<velmora::TextMesh>().setText(titles[slot]);
    price.setActive(i == 0);
    title.setActive(i == 0);
    screen.priceArray[slot] = &price;
    screen.titleArray[slot] = &title;
  }

  velmora::SceneObject& strip = e.createObject("CharGroup");
  for (int i = 0; i < characterSelTween::kCharacters; ++i)
    prop(e, "Portrait" + std::to_string(i + 1), &strip.transform(),
         kPortraitsAt + Vec3{kPortraitSpacing * static_cast<float>(i), 0, 0});
  screen.CharGroup = &strip;

  velmora::Transform* v = &view.transform();
  prop(e, "playOrBuys", v, kPlayOrBuyAt, kPlayOrBuySize).addComponent<AnimatedButton>();
  prop(e, "home", v, kHomeAt, kCornerButtonSize);
  prop(e, "StoreButton", v, kStoreAt, kCornerButtonSize);
  prop(e, "Nxt", v, kNextAt, kCornerButtonSize);
  prop(e, "Prev", v, kPrevAt, kCornerButtonSize);
  screen.home = &button(e, "homeGUI", kHomeGuiAt);
  velmora::SceneObject& coins = e.createObject("TotalCoins");
  coins.transform().setPosition(kCoinsAt);
  coins.addComponent<velmora::GuiText>();
}

}  // namespace olderscreens
