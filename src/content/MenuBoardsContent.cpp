#include "content/MenuBoardsContent.h"

#include "menus/HorseSelectionTween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/mute.h"

#include <string>
#include <string_view>

using velmora::GuiTexture;
using velmora::Vec2;
using velmora::Vec3;

namespace {

// Authored sizes on the 1920-wide design screen; the screen resizes them to its width.
constexpr Vec2 kTitleSize{700, 200};
constexpr Vec2 kMenuSettingSize{200, 200};
constexpr Vec2 kMenuPlaySize{500, 250};
constexpr Vec2 kSelectBoardSize{1200, 240};
constexpr Vec2 kCardSize{500, 400};
constexpr Vec2 kArrowSize{150, 150};
constexpr Vec2 kRidePlaySize{400, 150};
constexpr Vec2 kRoundButtonSize{200, 200};
constexpr Vec2 kSettingsBoardSize{1300, 800};
constexpr Vec2 kStoreBoardSize{1500, 900};
constexpr Vec2 kShopButtonSize{120, 120};
constexpr Vec2 kStoreSmallButtonSize{150, 150};
// Page-sized by the screen itself (1280 x 800 page); these only hold until the first frame.
constexpr Vec2 kTagSize{316, 64};
constexpr Vec2 kCoinIconSize{236, 64};

// Start positions: each board's textures wait where its exit tween leaves them.
constexpr Vec3 kTitleStart{0.25f, 2, 1};
constexpr Vec3 kMenuSettingStart{0.015f, -0.48f, 1};
constexpr Vec3 kMenuPlayStart{0.2f, -0.7f, 1};
constexpr Vec3 kSelectBoardStart{0.1832552f, 0.99f, 0};
constexpr Vec3 kCardStart{1.07f, 0.5786686f, 1};
constexpr Vec3 kPreviousStart{-0.13f, -0.13f, 1};
constexpr Vec3 kNextStart{0.9012551f, -0.13f, 1};
constexpr Vec3 kRidePlayStart{0.44f, -0.49f, 1};
constexpr Vec3 kSelectionHomeStart{0.599f, -0.49f, 1};
constexpr Vec3 kTagStart{1.5f, 0.45f, 1};
constexpr Vec3 kCoinIconStart{-1, 0.9f, 1};
constexpr Vec3 kCoinLabel{0.87f, 0.955f, 2};
constexpr Vec3 kSettingsBoardStart{0.19f, 1.1f, 0};
constexpr Vec3 kSettingsHomeStart{0.2599998f, -0.33f, 1};
constexpr Vec3 kSoundOnStart{0.5999999f, -0.33f, 1};
constexpr Vec3 kStoreBoardStart{0.19f, 1.07f, 0};
constexpr Vec3 kStoreHomeStart{0.3799996f, -0.28f, 1};
constexpr Vec3 kMoreGamesStart{0.5299997f, -0.28f, 1};

// The shop rail at the left edge, clear of every board's buttons: ad removal at the
// bottom, below the selection board's back arrow, then three coin packs from the bottom
// up, then unlock-all.
constexpr float kRailX = 0.01f;
constexpr Vec3 kBuyNoAdsAt{kRailX, 0.03f, 3};
constexpr Vec3 kBuyCoinsPack1At{kRailX, 0.48f, 3};
constexpr Vec3 kBuyCoinsPack2At{kRailX, 0.60f, 3};
constexpr Vec3 kBuyCoinsPack3At{kRailX, 0.72f, 3};
constexpr Vec3 kBuyHorsesAt{kRailX, 0.84f, 3};

// Shown until the first board change, with no action of the menu's own: the services
// wire them to ad removal and unlock-all.
constexpr Vec3 kUnlockAllBullsAt{0.08f, 0.84f, 3};
constexpr Vec3 kNoAdsAt{0.08f, 0.72f, 3};

GuiTexture& guiTexture(velmora::Engine& engine, std::string name, Vec2 size, Vec3 at) {
  velmora::SceneObject& object = engine.createObject(name);
  object.transform().setPosition(at);
  // The local scale is the scale offset, which press feedback tweens; it starts at none.
  object.transform().setLocalScale({0, 0, 1});
  auto& texture = object.addComponent<GuiTexture>();
  texture.texture = engine.resources().texture(name, static_cast<int>(size.x), static_cast<int>(size.y));
  texture.setAuthoredSize(size);
  texture.setPixelInset({0, 0, size.x, size.y});
  return texture;
}

}  // namespace

void buildMenuBoards(velmora::Engine& engine, HorseSelectionTween& screen) {
  // Menu board.
  guiTexture(engine, "horseTitle", kTitleSize, kTitleStart);
  guiTexture(engine, "MenuSetting", kMenuSettingSize, kMenuSettingStart);
  guiTexture(engine, "Menuplay", kMenuPlaySize, kMenuPlayStart);

  // Selection board.
  guiTexture(engine, "selectHorseBoard", kSelectBoardSize, kSelectBoardStart);
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse)
    guiTexture(engine, "Horse" + std::to_string(horse) + "GUI", kCardSize, kCardStart);
  guiTexture(engine, "previous", kArrowSize, kPreviousStart);
  guiTexture(engine, "next", kArrowSize, kNextStart);
  guiTexture(engine, "Selectionplay", kRidePlaySize, kRidePlayStart);
  guiTexture(engine, "SelectionHome", kRoundButtonSize, kSelectionHomeStart);
  for (int horse = 1; horse <= HorseSelectionTween::kHorses; ++horse)
    screen.CharCost[static_cast<size_t>(horse - 1)] =
        &guiTexture(engine, "CharCost" + std::to_string(horse), kTagSize, kTagStart);
  screen.CoinsTexture = &guiTexture(engine, "CoinsTexture", kCoinIconSize, kCoinIconStart);

  velmora::SceneObject& label = engine.createObject("CoinsText_HS");
  label.transform().setPosition(kCoinLabel);
  screen.CoinsText_HS = &label.addComponent<velmora::GuiText>();

  // Settings board; its sound button is the mute toggle.
  guiTexture(engine, "SettingsBoard", kSettingsBoardSize, kSettingsBoardStart);
  guiTexture(engine, "SettingsHome", kRoundButtonSize, kSettingsHomeStart);
  GuiTexture& soundOn = guiTexture(engine, "soundOn", kRoundButtonSize, kSoundOnStart);
  auto& muteButton = soundOn.sceneObject().addComponent<mute>();
  muteButton.muteTex = engine.resources().texture("soundOff");
  muteButton.unMuteTex = engine.resources().texture("soundOn");

  // Store board.
  guiTexture(engine, "StoreBoard", kStoreBoardSize, kStoreBoardStart);
  screen.BuyNoAds = &guiTexture(engine, "BuyNoAds", kShopButtonSize, kBuyNoAdsAt);
  // Hidden on the first frame, before the screen finds its buttons by name.
  screen.BuyHorses = &guiTexture(engine, "BuyHorses", kShopButtonSize, kBuyHorsesAt);
  guiTexture(engine, "BuyCoinsPack1", kShopButtonSize, kBuyCoinsPack1At);
  guiTexture(engine, "BuyCoinsPack2", kShopButtonSize, kBuyCoinsPack2At);
  guiTexture(engine, "BuyCoinsPack3", kShopButtonSize, kBuyCoinsPack3At);
  screen.StoreHome = &guiTexture(engine, "StoreHome", kStoreSmallButtonSize, kStoreHomeStart);
  screen.moregamesStore = &guiTexture(engine, "moregamesStore", kStoreSmallButtonSize, kMoreGamesStart);

  screen.UnloclAllBulls = &guiTexture(engine, "UnloclAllBulls", kShopButtonSize, kUnlockAllBullsAt).sceneObject();
  screen.NoAds = &guiTexture(engine, "NoAds", kShopButtonSize, kNoAdsAt).sceneObject();
}
