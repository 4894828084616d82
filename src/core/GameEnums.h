#pragma once

#include <string_view>

// Names of the preference entries the game keeps between launches. One holder serves
// the run, the menus and the promotions: where two screens use the same field, the key
// is the same.
struct GameEnums {
  static constexpr std::string_view Distance = "Distanceata";
  static constexpr std::string_view Coins = "CoinsEarned";
  static constexpr std::string_view Char2Unlocked = "char2data";
  static constexpr std::string_view Char3Unlocked = "char3data";
  static constexpr std::string_view Char4Unlocked = "char4data";
  static constexpr std::string_view Char5Unlocked = "char5data";
  static constexpr std::string_view Char6Unlocked = "char6data";
  static constexpr std::string_view Char7Unlocked = "char7data";
  static constexpr std::string_view NoAdsDone = "noadsdata";
  static constexpr std::string_view IsAppStart = "something";
  static constexpr std::string_view Keys = "Keys";
  static constexpr std::string_view TotalUnlockedChars = "totalCharsUnlocked";
  static constexpr std::string_view keysNumber = "totalKeys";
  static constexpr std::string_view bestDistanceNSR = "bestDist";
  static constexpr std::string_view totalCoinsNSR = "totalcoins";
  static constexpr std::string_view missionsUnlocked = "missionsUnlocked";

  // Every entry above, for the game scene's load to make room for (PrefsStore::reserveKeys).
  static constexpr std::string_view all[] = {Distance,      Coins,           Char2Unlocked, Char3Unlocked,
                                             Char4Unlocked, Char5Unlocked,   Char6Unlocked, Char7Unlocked,
                                             NoAdsDone,     IsAppStart,      Keys,          TotalUnlockedChars,
                                             keysNumber,    bestDistanceNSR, totalCoinsNSR, missionsUnlocked};

  // The unlock entry of horse 2 to 7, by horse number; empty for any other number.
  static constexpr std::string_view charUnlocked(int horse) {
    constexpr std::string_view keys[] = {Char2Unlocked, Char3Unlocked, Char4Unlocked,
                                         Char5Unlocked, Char6Unlocked, Char7Unlocked};
    return horse >= 2 && horse <= 7 ? keys[horse - 2] : std::string_view{};
  }
};
