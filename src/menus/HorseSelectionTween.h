#pragma once

#include "core/PageSizing.h"
#include "core/PressReleaseButtons.h"
#include "core/WidthSizing.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <array>
#include <functional>
#include <string_view>

namespace velmora {
class Animator;
class GuiText;
class GuiTexture;
class SceneObject;
struct AudioClip;
}  // namespace velmora

// The horse-selection scene: the game's menu with its four boards (menu, selection,
// settings, store), the horse line-up the camera travels along, the locks and prices of
// the horses, and the buttons that buy, browse and ride. It sits on the scene's camera.
class HorseSelectionTween : public velmora::GameComponent, public velmora::WidthSizing, public velmora::PageSizing {
  VELMORA_CALLABLE_METHODS()

 public:
  static constexpr int kHorses = 6;
  // The coin price of horse N (index N - 1); horse 1 is free.
  static constexpr std::array<int, kHorses> kPrices{0, 10000, 25000, 50000, 100000, 200000};
  static constexpr std::string_view kEase = "easeOutQuint";

  static velmora::Ref<HorseSelectionTween> Inst;
  static int horseIndex;  // the horse shown, 1 ... 6

  // ---- selection board and horses -------------------------------------------------------
  velmora::Ref<velmora::SceneObject> Cam;
  std::array<velmora::Ref<velmora::SceneObject>, kHorses> horsesArray{};
  velmora::Ref<velmora::Animator> animatHorse1, animatHorse2, animatHorse3, animatHorse4, animatHorse5, animatHorse6;
  velmora::Ref<velmora::GuiTexture> Horse1GUI, Horse2GUI, Horse3GUI, Horse4GUI, Horse5GUI, Horse6GUI;
  velmora::Vec3 Horse1GUIPos{0.5632548f, 0.5786686f, 0};
  // Price tags, index N - 1 for horse N; tag 0 is never a buy button.
  std::array<velmora::Ref<velmora::GuiTexture>, kHorses> CharCost{};
  // Watch-to-unlock buttons, index N - 1 for horse N.
  std::array<velmora::Ref<velmora::SceneObject>, kHorses> VideoBtns{};
  velmora::Ref<velmora::GuiTexture> Selectionplay;
  velmora::Ref<velmora::GuiTexture> next;
  velmora::Ref<velmora::GuiTexture> previous;
  velmora::Ref<velmora::GuiText> CoinsText_HS;
  velmora::Ref<velmora::GuiTexture> CoinsTexture;
  velmora::Ref<velmora::GuiTexture> BuyHorses, BuyCoinsPack1, BuyCoinsPack2, BuyCoinsPack3;
  velmora::Ref<velmora::SceneObject> WatchVideoToAddCoins, UnloclAllBulls, NoAds;
  velmora::Ref<velmora::GuiTexture> selectHorseBoard;
  velmora::Ref<velmora::GuiTexture> SelectionHome;
  velmora::Vec3 selectHorseBoardPos{0.1832552f, 0.7786674f, 0};
  velmora::Vec3 nextPos{0.9012551f, 0.27f, 0};
  velmora::Vec3 previousPos{0.01866913f, 0.27f, 0};
  const velmora::AudioClip* BullSelection = nullptr;
  const velmora::AudioClip* MenuRR = nullptr;
  bool makeHorseRun = false;  // the browse arrows accept a press

  // ---- menu board -------------------------------------------------------------------------
  velmora::Ref<velmora::GuiTexture> horseTitle, MenuSetting, Menuplay;
  velmora::Vec3 horseTitlePos{0.35f, 0.63f, 0};
  velmora::Vec3 MenuSettingPos{0.015f, 0, 0};
  velmora::Vec3 MenuplayPos{0.8000002f, 0.2600002f, 0};

  // ---- settings board ---------------------------------------------------------------------
  velmora::Ref<velmora::GuiTexture> SettingsBoard, SettingsHome, soundOn;
  velmora::Vec3 SettingsBoardPos{0.19f, 0.05000114f, 0};
  velmora::Vec3 SettingsHomePos{0.2599998f, 0.02000046f, 0};
  velmora::Vec3 soundOnPos{0.5999999f, 0.02000046f, 0};

  // ---- store board --------------------------------------------------------------------------
  velmora::Ref<velmora::GuiTexture> StoreBoard, BuyNoAds, StoreHome, moregamesStore;
  velmora::Vec3 StoreBoardPos{0.08999968f, 0.05000114f, 0};
  velmora::Vec3 BuyNoAdsPos{0.2529998f, 0.1200008f, 0};
  velmora::Vec3 BuyHorsesPos{0.6199999f, 0.1200008f, 0};
  velmora::Vec3 BuyCoinsPack1Pos{0.2529998f, 0.1200008f, 0};
  velmora::Vec3 BuyCoinsPack2Pos{0.3529998f, 0.1200008f, 0};
  velmora::Vec3 BuyCoinsPack3Pos{0.4529998f, 0.1200008f, 0};
  velmora::Vec3 StoreHomePos{0.3799996f, 0.02000046f, 0};
  velmora::Vec3 moregamesStorePos{0.5299997f, 0.02000046f, 0};

  void start() override;
  void update() override;

  // Locks.
  void checkLocks();
  void LocksCheck();
  void CheckHorse();
  void MAkeAllVideoBtnsFalse();
  void CheckUnLock();
  void UnLockAllHorses();
  void CheckUnlocking();

  // Delayed calls.
  void CheckSignIn();
  void Ad_Menu_RunAction();
  void Ad_LvlCmplt_RunAction();
  void makeHorseRunFun();
  void makeRunFalse();

  // Boards.
  void selectHorseIN();
  void selectHorseOUT();
  void menuTweenINFirst();
  void menuTweenIN();
  void menuTweenOUT();
  void SettingsTweenIN();
  void SettingsTweenOUT();
  void storeTweenIN();
  void storeTweenOUT();

  // The press and the release stage of the buttons, with the pointer position.
  void buttonClickFunDown(velmora::Vec2 position);
  void buttonClickFun(velmora::Vec2 position);

  // Read-only views for whoever looks at the screen (tests, the command's summary).
  velmora::GuiTexture* horseCard(int horse) const;
  velmora::Animator* horseAnimator(int horse) const;
  const velmora::PressReleaseButtons& buttons() const { return buttons_; }

 private:
  static constexpr velmora::Color kLockedColour{0.5f, 0.5f, 0.5f, 0.2f};
  static constexpr velmora::Color kUnlockedColour{0.5f, 0.5f, 0.5f, 0.5f};

  // First frame (HorseSelectionTweenButtons.cpp).
  void sizeGui();
  void buildButtons();

  // Browsing, buying and riding.
  void browseForward();
  void browseBack();
  void showHorse(int horse, int leftBehind);
  void buyHorse(int horse);
  void purchase(int sku, std::string_view line);
  void ride();
  void unlocked(int horse);
  void refreshCoinLabel();

  // Board helpers (HorseSelectionTweenBoards.cpp).
  void moveTo(const velmora::GuiTexture* texture, float x, float y, float delay, float time = 0.5f);
  void moveXTo(const velmora::GuiTexture* texture, float x, float delay, float time = 0.5f);
  void fadeTo(const velmora::GuiTexture* texture, float alpha, float time, float delay);
  void moveCamera(velmora::Vec3 position, float time);
  void setExtraButtons(bool watchVideoToAddCoins);
  void play(const velmora::AudioClip* clip);
  void traceBoard(std::string_view board, bool shown);

  velmora::PressReleaseButtons buttons_;
};
