/*
 * Runs the character choice by changing one static index, which the rest of the frame reads. Each
 * update first handles input: a press is cast as a ray and handed on by the name of the object
 * hit, and a release may step the index by one. The camera then eases towards the stop of the
 * index, and the play-or-buy picture is matched to the stored unlock level. Coins and unlock level
 * live in the preferences, so a purchase shows on the button without any further signal. Sizes,
 * prices and titles change only on a release.
 */
#include "menus/characterSelTween.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/ScreenFractions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TweenService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"

#include <glm/geometric.hpp>

#include <string_view>

int characterSelTween::index = 0;
velmora::Ref<characterSelTween> characterSelTween::mee;

// Statics outlive any one component, so both are put back to their first values here.
VELMORA_STATIC_RESET(characterSelTween) {
  characterSelTween::index = 0;
  characterSelTween::mee = nullptr;
}

namespace {

constexpr int kCoinsFontDivisor = 18;
constexpr float kScrollSeconds = 0.1f;
// scrollNext starts no move from this x. The comparison is exact, so the steps have to land on it:
// an increase of 100 does so at the third.
constexpr float kGroupEnd = -300;
constexpr float kChosenScale = 2;
// A release counts as a sideways swipe while its direction is within about 30 degrees
// of the horizontal.
constexpr float kLevel = 0.5f;

}  // namespace

// One stored number covers the whole row. With 3 stored, indexes 0 to 3 are unlocked and 4 to 6
// are not.
bool characterSelTween::unlocked(int character) const {
  return character <= 0 || app().prefs().getInt(GameEnums::TotalUnlockedChars) >= character;
}

void characterSelTween::start() {
  velmora::Engine& e = engine();
  mee = this;
  // The index is static, so without this line the screen would open on the character chosen last
  // time.
  index = 0;
  speed = kGlideSpeed;
  playTexture = e.resources().texture("PlayButton");
  buyTexture = e.resources().texture("BuyButton");
  if (velmora::SceneObject* button = e.find("playOrBuys")) {
    playOrBuy = button;
    if (auto* look = button->getComponent<velmora::Renderer>()) look->material.mainTexture = buyTexture;
  }
  if (velmora::SceneObject* coins = e.find("TotalCoins")) TotalCoins = coins->getComponent<velmora::GuiText>();
  showCoins();
  if (home) velmora::setFractionInset(*home, velmora::wholeWidthOver(10), velmora::wholeWidthOver(10));
  if (priceArray[1]) priceArray[1]->setActive(false);
  if (titleArray[1]) titleArray[1]->setActive(false);
}

void characterSelTween::showCoins() {
  if (!TotalCoins) return;
  TotalCoins->fontSize = velmora::screenFontSize(engine().screen(), kCoinsFontDivisor);
  TotalCoins->setNumber(app().prefs().getInt(GameEnums::Coins));
}

void characterSelTween::update() {
  Swipe();
  // The index is used unchecked here, so whatever changes it must keep it within 0 to 6, as Swipe
  // and pressedOn do.
  if (const velmora::Transform* stop = place[static_cast<size_t>(index)].get()) {
    // The camera covers a share of the distance left, not a fixed length, so it slows as it nears.
    // At 60 frames a second the share is 5 / 60, about a twelfth.
    const velmora::Vec3 at = transform().position();
    transform().setPosition(
        velmora::math::lerp(at, stop->position() + kViewFromStop, speed * engine().time().deltaTime()));
  }
}

void characterSelTween::Swipe() {
  velmora::Engine& e = engine();
  const velmora::Input& in = e.input();
  if (in.pointerWentDown()) {
    firstPressPos = in.pointerPosition();
    if (velmora::Camera* camera = e.mainCamera()) {
      ray = camera->screenPointToRay(firstPressPos);
      hit = app().physics().raycast(ray);
      if (hit && hit->collider) pressedOn(hit->collider->sceneObject().name());
    }
    MovementControl(firstPressPos);
  }
  if (in.pointerWentUp()) {
    secondPressPos = in.pointerPosition();
    // Measured from press to release. A move of (-80, 30) normalises to about (-0.94, 0.35), which
    // is level and leftward, so the index goes up; (-30, 40) gives y 0.8 and changes nothing.
    const velmora::Vec2 moved = secondPressPos - firstPressPos;
    // A tap has no direction (and normalising nothing would give no number at all).
    currentSwipe = glm::length(moved) > 0 ? glm::normalize(moved) : velmora::Vec2{0, 0};
    const bool level = currentSwipe.y > -kLevel && currentSwipe.y < kLevel;
    // The bounds stop the steps at 6 and 0. A tap has x 0 and passes neither test, so a character
    // picked by the press stays chosen.
    if (level && currentSwipe.x < 0 && index <= kCharacters - 2) ++index;
    if (level && currentSwipe.x > 0 && index > 0) --index;
    e.log().debug("character selection: index {}", index);
    showSelection();
  }
  // Run every frame, not only on release, so the picture also follows a purchase made on the
  // press.
  checkCharacterLocks(index);
}

void characterSelTween::pressedOn(const std::string& name) {
  velmora::Engine& e = engine();
  e.log().debug("character selection: pressed {}", name);
  if (name == "playOrBuys") playOrBuyPressed();
  if (name == "home") e.scenes().loadScene(SceneNames::Menu);
  if (name == "Nxt") scrollNext();
  if (name == "Prev") scrollBack();
  // The length is tested first, so that name[2] exists. "Ch4" gives index 3; "Ch0" and "Ch8" are
  // ignored.
  if (name.size() == 3 && name.starts_with("Ch") && name[2] >= '1' && name[2] <= '0' + kCharacters)
    index = name[2] - '1';
  if (name == "StoreButton") e.scenes().loadScene(SceneNames::StorePage);
}

void characterSelTween::playOrBuyPressed() {
  velmora::PrefsStore& prefs = app().prefs();
  if (unlocked(index)) {
    charSelected = "Player" + std::to_string(index + 1);
    SceneFlow::loadThroughLoadingScene(engine(), SceneNames::Game);
    return;
  }
  // Bought once, with the coins the selection shows; it then plays.
  if (!Balance::spend(prefs, GameEnums::Coins, kPrices[static_cast<size_t>(index)])) {
    engine().log().info("character selection: character {} costs {}, {} coins held", index + 1,
                        kPrices[static_cast<size_t>(index)], prefs.getInt(GameEnums::Coins));
    return;
  }
  // Reached only for a locked character, whose index is above the stored level, so this write
  // can't lower it. With 1 stored, buying index 4 costs 100000 and opens 2 and 3 as well.
  prefs.setInt(GameEnums::TotalUnlockedChars, index);
  showCoins();
}

void characterSelTween::scrollNext() {
  velmora::SceneObject* group = CharGroup.get();
  if (!group || clickCount >= totallevels - 1) return;
  ++clickCount;
  const float x = group->transform().position().x;
  // At the start position the count is set to 1 whatever it was, so the move goes exactly one step
  // out.
  if (x == 0) clickCount = 1;
  if (x != kGroupEnd)
    engine().tweens().moveTo(*group, {{"x", -increase * static_cast<float>(clickCount)}, {"time", kScrollSeconds}});
}

void characterSelTween::scrollBack() {
  velmora::SceneObject* group = CharGroup.get();
  if (!group || clickCount <= 0) return;
  const float x = group->transform().position().x;
  if (x == 0) return;
  --clickCount;
  // The last step goes to exactly 0 instead of adding to x, because both scroll methods compare x
  // with 0 and a rounding remainder would defeat that. With an increase of 100, x runs -200, -100,
  // 0.
  const float to = clickCount == 0 ? increase * static_cast<float>(clickCount) : x + increase;
  engine().tweens().moveTo(*group, {{"x", to}, {"time", kScrollSeconds}});
}

// Every release shows the choice: the chosen character at double size with its price
// and title, every other one at its own size without them (a tap can jump past the
// neighbours, and a character left big would look chosen too).
void characterSelTween::showSelection() {
  for (int i = 0; i < kCharacters; ++i) {
    const bool chosen = i == index;
    const auto slot = static_cast<size_t>(i);
    if (MainChars[slot]) MainChars[slot]->transform().setLocalScale(velmora::Vec3{chosen ? kChosenScale : 1.0f});
    if (priceArray[slot]) priceArray[slot]->setActive(chosen);
    if (titleArray[slot]) titleArray[slot]->setActive(chosen);
  }
}

// Asks the same unlocked() as playOrBuyPressed, so the picture agrees with what a press will do.
void characterSelTween::checkCharacterLocks(int checkLock) {
  if (!playOrBuy) return;
  if (auto* look = playOrBuy->getComponent<velmora::Renderer>())
    look->material.mainTexture = unlocked(checkLock) ? playTexture : buyTexture;
}

void characterSelTween::MovementControl(velmora::Vec2 position) {
  if (home && home->hitTest(position)) {
    engine().log().debug("character selection: home");
    engine().scenes().loadScene(SceneNames::Menu);
  }
}
