#pragma once

#include <string_view>

// Further key names and numbers shared by the store screens and the notifications.
struct GlobalVariables {
  static constexpr std::string_view sTotalCoinsAvaliable = "CoinsAvalaibleInGame";
  static constexpr std::string_view sTotalUnlockedLevels = "UnloackedLevelsCount";
  static constexpr std::string_view sTotalTrainsUnlocked = "UnlockedTrainCount";
  static constexpr std::string_view sTrainsUnlockedString = "UnlockedTrainString";
  static constexpr std::string_view ConnectedFb = "ConnectedFb";

  static constexpr int iTotalLevels = 50;
  static constexpr int iTotalTrainsAvalaiable = 10;

  // Coin packs 0 to 5, in this order.
  static constexpr int iCoinsForMiniPack = 20000;
  static constexpr int iCoinsForBoosterPack = 45000;
  static constexpr int iCoinsForSuperPack = 100000;
  static constexpr int iCoinsForProPack = 210000;
  static constexpr int iCoinsForMegaPack = 325000;
  static constexpr int iCoinsForUltraPack = 500000;
};
