#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class App;
class Settings;
}  // namespace velmora

// The game-services identifiers and the distance achievements, the show-with-sign-in
// screens, the collected-object list and the saved game. Almost everything is static; an
// instance in a scene only registers itself and keeps the collected-object list.
class GSConfig : public velmora::GameComponent {
 public:
  static std::string LeaderBoardID;
  static std::string ACH_1;
  static std::string ACH_2;
  static std::string ACH_3;
  static std::string ACH_4;
  static std::string ACH_5;
  static bool isSignG;
  static std::vector<int> objCollectList;
  static velmora::Ref<GSConfig> obj;

  static constexpr std::string_view kCollectedKey = "objCollectedCount";
  static constexpr std::string_view kSavedGameName = "railwickSavedKey";
  static constexpr std::string_view kSavedGamesTitle = "Saved Game Progress..";

  // Takes the identifiers of the game's game-services project from the settings.
  static void configure(const velmora::Settings& settings);

  // Unlocks the distance achievements reached.
  static void CheckAchievments(velmora::App& app);
  // Each opens its screen, signing in first when needed.
  static void ShowAchievements(velmora::App& app);
  static void ShowLeaderBoard(velmora::App& app);
  static void ShowSavedGames(velmora::App& app);
  static void SaveMyDataSavedGames(velmora::App& app);
  static void checkResqueAndBlockersAchievements() {}

  void awake() override;
  void start() override;
};
