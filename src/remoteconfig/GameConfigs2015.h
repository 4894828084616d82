#pragma once

#include <string_view>

// The promotions component's shared state that other components read: the key of the
// game-services sign-in entry and the screens to open once a sign-in succeeds.
class GameConfigs2015 {
 public:
  static constexpr std::string_view PGS_KEY = "PGSSignedIn";
  static bool ShowAchievementsOnSignIn;
  static bool ShowLeaderBoardsOnSignIn;
  static bool ShowSavedGamessOnSignIn;
};
