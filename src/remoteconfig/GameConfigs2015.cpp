#include "remoteconfig/GameConfigs2015.h"

#include "platform/engine/base/StaticResets.h"

bool GameConfigs2015::ShowAchievementsOnSignIn = false;
bool GameConfigs2015::ShowLeaderBoardsOnSignIn = false;
bool GameConfigs2015::ShowSavedGamessOnSignIn = false;

VELMORA_STATIC_RESET(GameConfigs2015) {
  GameConfigs2015::ShowAchievementsOnSignIn = false;
  GameConfigs2015::ShowLeaderBoardsOnSignIn = false;
  GameConfigs2015::ShowSavedGamessOnSignIn = false;
}
