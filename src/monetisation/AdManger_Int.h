#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/services/Callback.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class GuiText;
}  // namespace velmora

// The services a screen's buttons reach through one set of short operations: the ad
// actions of the configuration's pages, rating, sharing, more games, store prices and
// purchases, the grants of a second family of purchases, and game-services sign-in,
// achievements, leaderboard and scores. Each forwards to the component that does the
// work. Nothing in the game calls it in code: buttons in the scenes call it by name.
class AdManger_Int : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  // The coin packs of the second family, by consumable id.
  static const std::array<int, 6> kConsumableCoins;
  static constexpr std::string_view kPlayingForFirstTime = "PlayingForFirstTime";
  static constexpr std::string_view kRateAddress = "market://details?id=";
  static constexpr std::string_view kNoPrice = "0.00";

  // ---- scene values ----
  std::string PackageNameForRate;
  // Product ids by store button number.
  std::vector<std::string> StoreItemString;
  // The scene's price labels, in the order of the purchase table; filled when the scene
  // starts and again whenever the store tells its prices.
  std::vector<velmora::Ref<velmora::GuiText>> priceLabels;

  // ---- state ----
  static velmora::Ref<AdManger_Int> myScript;
  int LevelCount = 0;
  int ScoreToPush = 0;
  int coinVal = 0;

  // ---- the configuration's pages (on Android only) ----
  void Menu_Ad_INT(int CurrentLevel);
  void InGame_Ad_INT(int CurrentLevel);
  void LC_Ad_INT(int CurrentLevel);
  void LC_Delay_Ad_INT();
  void LF_Ad_INT(int CurrentLevel);
  void LF_Delay_Ad_INT();

  // ---- rating, sharing, more games ----
  void Rate_INT();
  void Share_INT();
  void Show_MoreGames();

  // ---- store ----
  // Label i shows the price of product i of the purchase table, or "0.00" before the
  // store has told it; labels beyond the table are left alone.
  void GetStorePrices(std::span<const velmora::Ref<velmora::GuiText>> BuyPrices);
  void StoreBtnEvent(int BtnCount);

  // ---- the second family of purchases ----
  void InApp1_Succes();
  void InApp2_Succes();
  void InApp3_Succes();
  void InApp4_Succes();
  void OnConsumableSuccess(int consumableID);

  // ---- game services ----
  void GP_SignIn();
  void GP_Authentication();
  void GP_AutoSignIn();
  void HandleauthenticationSucceededEvent(const std::string& obj);
  void HandleauthenticationFailedEvent(const std::string& obj);
  void Show_Ach();
  void Show_Lb();
  void LB_ScorePush(int Score);
  void PushScore();
  void Check_Achievements(std::string /*AchievementID*/) {}
  void Check_GP_Texture() {}
  void CheckSignInTexture(bool /*bb*/) {}

  void awake() override;
  void start() override;
  void onDisable() override;

 private:
  bool onAndroid() const;
  void runPage(std::string_view page, int level);
  void hidePlusOne();

  velmora::Subscription signedIn_;
  velmora::Subscription signInFailed_;
  velmora::Subscription prices_;
};
