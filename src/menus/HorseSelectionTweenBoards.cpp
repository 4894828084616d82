// The board tweens of the horse-selection screen. Every board slides in and out with
// "easeOutQuint" over 0.5 s; the delays let the board that leaves get out of the way
// before the next one arrives.
#include "menus/HorseSelectionTween.h"

#include "core/BoardAnnouncer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"

using velmora::GuiTexture;

namespace {
// Where a card waits off screen to the right, and the row the cards share.
constexpr float kCardOutX = 1.07f;
constexpr float kCardY = 0.5786686f;
// Price tags wait off screen to the right; the shown horse's tag stands here.
constexpr float kTagOutX = 1.5f;
constexpr float kTagInX = 0.4f;
}  // namespace

// ---- selection board ---------------------------------------------------------------------------

void HorseSelectionTween::selectHorseIN() {
  setExtraButtons(true);
  invoke("Ad_LvlCmplt_RunAction", 2.3f);
  traceBoard("selection", true);

  moveTo(selectHorseBoard.get(), selectHorseBoardPos.x, selectHorseBoardPos.y, 1.4f);
  moveXTo(CoinsTexture.get(), 0.81f, 1.4f);

  // The board always opens on horse 1 (the first frame and closing the board set it).
  moveTo(Horse1GUI.get(), Horse1GUIPos.x, Horse1GUIPos.y, 1.5f);
  fadeTo(previous.get(), 0.1f, 4, 0.1f);
  fadeTo(next.get(), 1, 4, 0.1f);
  for (size_t i = 0; i < CharCost.size(); ++i) moveXTo(CharCost[i].get(), i == 0 ? kTagInX : kTagOutX, 1.4f);

  moveTo(next.get(), nextPos.x, nextPos.y, 1.7f);
  moveTo(previous.get(), previousPos.x, previousPos.y, 1.9f);
  moveTo(Selectionplay.get(), 0.31f, 0.1f, 1.9f);
  moveTo(SelectionHome.get(), 0.11f, 0.02000046f, 2);
}

void HorseSelectionTween::selectHorseOUT() {
  setExtraButtons(false);
  horseIndex = 1;
  // The ride button follows the horse shown, and horse 1 is always free: without this a
  // board left on a locked horse would reopen on horse 1 with riding refused.
  if (Selectionplay) Selectionplay->color = kUnlockedColour;
  engine().log().info("horse selection: board closed");
  MAkeAllVideoBtnsFalse();
  traceBoard("selection", false);

  moveTo(selectHorseBoard.get(), 0.1832552f, 0.99f, 0.1f);
  for (int card = 1; card <= kHorses; ++card) moveTo(horseCard(card), kCardOutX, kCardY, 0.3f);
  moveTo(next.get(), 0.9012551f, -0.13f, 0.6f);
  moveTo(previous.get(), -0.13f, -0.13f, 0.7f);
  moveTo(Selectionplay.get(), 0.44f, -0.49f, 0.9f);
  moveTo(SelectionHome.get(), 0.599f, -0.49f, 1);
  moveXTo(CoinsTexture.get(), -1, 0);
  for (const auto& tag : CharCost) moveXTo(tag.get(), kTagOutX, 0);
}

// ---- menu board --------------------------------------------------------------------------------

void HorseSelectionTween::menuTweenINFirst() {
  traceBoard("menu", true);
  moveTo(horseTitle.get(), horseTitlePos.x, horseTitlePos.y - 0.1f, 0.2f);
  moveTo(MenuSetting.get(), MenuSettingPos.x + 0.23f, MenuSettingPos.y + 0.05f, 0.8f);
  moveTo(Menuplay.get(), MenuplayPos.x - 0.4f, MenuplayPos.y - 0.05f, 1);
}

void HorseSelectionTween::menuTweenIN() {
  MAkeAllVideoBtnsFalse();
  traceBoard("menu", true);
  moveTo(horseTitle.get(), horseTitlePos.x, horseTitlePos.y - 0.1f, 1.2f);
  moveTo(MenuSetting.get(), MenuSettingPos.x + 0.23f, MenuSettingPos.y + 0.05f, 1.8f);
  moveTo(Menuplay.get(), MenuplayPos.x - 0.4f, MenuplayPos.y - 0.05f, 2);
}

void HorseSelectionTween::menuTweenOUT() {
  traceBoard("menu", false);
  moveTo(horseTitle.get(), 0.25f, 2, 0.2f);
  moveTo(MenuSetting.get(), 0.015f, -0.48f, 0.8f);
  moveTo(Menuplay.get(), 0.2f, -0.7f, 1.1f);
}

// ---- settings board ----------------------------------------------------------------------------

void HorseSelectionTween::SettingsTweenIN() {
  setExtraButtons(false);
  MAkeAllVideoBtnsFalse();
  traceBoard("settings", true);
  moveTo(SettingsBoard.get(), SettingsBoardPos.x, SettingsBoardPos.y, 1.2f);
  moveTo(SettingsHome.get(), SettingsHomePos.x, SettingsHomePos.y + 0.15f, 1.5f);
  moveTo(soundOn.get(), soundOnPos.x, soundOnPos.y + 0.15f, 1.9f);
}

void HorseSelectionTween::SettingsTweenOUT() {
  setExtraButtons(false);
  traceBoard("settings", false);
  moveTo(SettingsBoard.get(), 0.19f, 1.1f, 0.8f);
  moveTo(SettingsHome.get(), 0.2599998f, -0.33f, 0.3f);
  moveTo(soundOn.get(), 0.5999999f, -0.33f, 0.6f);
}

// ---- store board -------------------------------------------------------------------------------

void HorseSelectionTween::storeTweenIN() {
  setExtraButtons(false);
  MAkeAllVideoBtnsFalse();
  traceBoard("store", true);
  moveTo(StoreBoard.get(), StoreBoardPos.x - 0.095f, StoreBoardPos.y, 1.2f);
  moveTo(BuyNoAds.get(), BuyNoAdsPos.x - 0.2f, BuyNoAdsPos.y + 0.05f, 1.7f);
  moveTo(BuyHorses.get(), BuyHorsesPos.x + 0.215f, BuyHorsesPos.y + 0.05f, 1.7f);
  moveTo(BuyCoinsPack1.get(), BuyCoinsPack1Pos.x - 0.025f, BuyCoinsPack1Pos.y + 0.05f, 1.7f);
  moveTo(BuyCoinsPack2.get(), BuyCoinsPack2Pos.x + 0.09f, BuyCoinsPack2Pos.y + 0.05f, 1.7f);
  moveTo(BuyCoinsPack3.get(), BuyCoinsPack3Pos.x + 0.18f, BuyCoinsPack3Pos.y + 0.05f, 1.7f);
  moveTo(StoreHome.get(), StoreHomePos.x - 0.04f, StoreHomePos.y - 0.015f, 1.8f);
  moveTo(moregamesStore.get(), moregamesStorePos.x + 0.04f, moregamesStorePos.y - 0.015f, 1.9f);
}

void HorseSelectionTween::storeTweenOUT() {
  setExtraButtons(false);
  traceBoard("store", false);
  moveTo(StoreBoard.get(), 0.19f, 1.07f, 0.7f);
  moveTo(BuyNoAds.get(), -0.34f, 0.1200008f, 0.4f);
  moveTo(BuyHorses.get(), 1.31f, 0.1200008f, 0.4f);
  moveTo(BuyCoinsPack1.get(), 1.31f, 0.1200008f, 0.4f);
  moveTo(BuyCoinsPack2.get(), 1.31f, 0.1200008f, 0.4f);
  moveTo(BuyCoinsPack3.get(), 1.31f, 0.1200008f, 0.4f);
  moveTo(StoreHome.get(), 0.3799996f, -0.28f, 0.6f);
  moveTo(moregamesStore.get(), 0.5299997f, -0.28f, 0.6f);
}

// ---- helpers -----------------------------------------------------------------------------------

void HorseSelectionTween::moveTo(const GuiTexture* texture, float x, float y, float delay, float time) {
  if (!texture) return;
  engine().tweens().moveTo(*texture, {{"x", x}, {"y", y}, {"time", time}, {"delay", delay}, {"easetype", kEase}});
}

void HorseSelectionTween::moveXTo(const GuiTexture* texture, float x, float delay, float time) {
  if (!texture) return;
  engine().tweens().moveTo(*texture, {{"x", x}, {"time", time}, {"delay", delay}, {"easetype", kEase}});
}

void HorseSelectionTween::fadeTo(const GuiTexture* texture, float alpha, float time, float delay) {
  if (!texture) return;
  engine().tweens().fadeTo(*texture, {{"alpha", alpha}, {"time", time}, {"delay", delay}, {"easetype", kEase}});
}

// The camera travels with the tween service's own ease.
void HorseSelectionTween::moveCamera(velmora::Vec3 position, float time) {
  if (!Cam) return;
  engine().tweens().moveTo(*Cam, {{"position", position}, {"time", time}});
}

void HorseSelectionTween::setExtraButtons(bool watchVideoToAddCoins) {
  if (WatchVideoToAddCoins) WatchVideoToAddCoins->setActive(watchVideoToAddCoins);
  if (UnloclAllBulls) UnloclAllBulls->setActive(false);
  if (NoAds) NoAds->setActive(false);
}

void HorseSelectionTween::play(const velmora::AudioClip* clip) {
  auto* source = sceneObject().getComponent<velmora::AudioSource>();
  if (!source) return;
  source->clip = clip;
  source->play();
}

// The run's boards are traced in the same shape: the board's name and whether it comes in.
void HorseSelectionTween::traceBoard(std::string_view board, bool shown) { announceBoard(engine(), board, shown); }
