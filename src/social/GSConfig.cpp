/*
 * Connects the game to the platform's game services using progress held in the preferences store.
 * The identifiers start empty, so configure has to run before an achievement is unlocked or the
 * leaderboard is opened. Distance and totals are read afresh from the store at each call, while
 * the screen calls branch on the sign-in state and leave a flag behind when they have to
 * authenticate first. The collected-object list is the exception: it lives in a static that start
 * fills from the store.
 */
#include "social/GSConfig.h"

#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/app/Settings.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"

#include <fmt/format.h>

namespace {
// Length of the default list only; a stored list replaces it in start whatever its own length.
constexpr int kCollectedObjects = 18;
}  // namespace

std::string GSConfig::LeaderBoardID;
std::string GSConfig::ACH_1;
std::string GSConfig::ACH_2;
std::string GSConfig::ACH_3;
std::string GSConfig::ACH_4;
std::string GSConfig::ACH_5;
bool GSConfig::isSignG = false;
std::vector<int> GSConfig::objCollectList(kCollectedObjects, 0);
velmora::Ref<GSConfig> GSConfig::obj;

// Puts the statics back to their starting values, since they outlive any one instance. After it
// runs, configure is needed again before the identifiers can be used.
VELMORA_STATIC_RESET(GSConfig) {
  GSConfig::LeaderBoardID.clear();
  for (std::string* id : {&GSConfig::ACH_1, &GSConfig::ACH_2, &GSConfig::ACH_3, &GSConfig::ACH_4, &GSConfig::ACH_5})
    id->clear();
  GSConfig::isSignG = false;
  GSConfig::objCollectList.assign(kCollectedObjects, 0);
  GSConfig::obj = nullptr;
}

void GSConfig::configure(const velmora::Settings& settings) {
  LeaderBoardID = settings.get("games.leaderboardId");
  ACH_1 = settings.get("games.achievement1");
  ACH_2 = settings.get("games.achievement2");
  ACH_3 = settings.get("games.achievement3");
  ACH_4 = settings.get("games.achievement4");
  ACH_5 = settings.get("games.achievement5");
}

// ---- the instance ---------------------------------------------------------------------------

void GSConfig::awake() { obj = this; }

// A non-empty stored list replaces the static one whole, with no merging or resizing. With nothing
// stored, the current list is written out, so the key exists from then on.
void GSConfig::start() {
  velmora::PrefsStore& prefs = app().prefs();
  const std::vector<int> stored = prefs.getIntArray(kCollectedKey);
  engine().log().info("collected objects: {} stored, {} in the game", stored.size(), objCollectList.size());
  if (!stored.empty())
    objCollectList = stored;
  else
    prefs.setIntArray(kCollectedKey, objCollectList);
  engine().log().info("collected objects: {} now", objCollectList.size());
}

// ---- achievements ---------------------------------------------------------------------------

void GSConfig::CheckAchievments(velmora::App& app) {
  if (!gameConfigs::ForMobile) return;
  const int distance = app.prefs().getInt(GameEnums::Distance);
  velmora::GameServices& games = app.services().games;
  // Each every time: the service keeps an unlocked achievement as it is.
  if (distance >= 2500) games.unlockAchievement(ACH_1, true);
  // Distances are whole numbers, so this means 5000 or more. The tests are independent: 7500
  // unlocks the first three, 7499 only the first two.
  if (distance > 4999) games.unlockAchievement(ACH_2, true);
  if (distance > 7499) games.unlockAchievement(ACH_3, true);
  if (distance > 9999) games.unlockAchievement(ACH_4, true);
  if (distance > 12499) games.unlockAchievement(ACH_5, true);
}

// ---- screens --------------------------------------------------------------------------------

// A screen asked for while signed out opens once the sign-in succeeds (the sign-in
// handler reads the flag).
void GSConfig::ShowAchievements(velmora::App& app) {
  velmora::GameServices& games = app.services().games;
  if (games.isSignedIn()) {
    // Clearing the flag drops a request left over from an earlier signed-out attempt, so that a
    // later sign-in does not open this screen again. Each screen has its own flag, so several can
    // be pending at once.
    GameConfigs2015::ShowAchievementsOnSignIn = false;
    games.showAchievements();
  } else {
    GameConfigs2015::ShowAchievementsOnSignIn = true;
    games.authenticate();
  }
}

void GSConfig::ShowLeaderBoard(velmora::App& app) {
  velmora::GameServices& games = app.services().games;
  if (games.isSignedIn()) {
    GameConfigs2015::ShowLeaderBoardsOnSignIn = false;
    games.showLeaderboard(LeaderBoardID);
  } else {
    GameConfigs2015::ShowLeaderBoardsOnSignIn = true;
    games.authenticate();
  }
}

void GSConfig::ShowSavedGames(velmora::App& app) {
  velmora::GameServices& games = app.services().games;
  if (!games.isSignedIn()) {
    GameConfigs2015::ShowSavedGamessOnSignIn = true;
    games.authenticate();
    return;
  }
  GameConfigs2015::ShowSavedGamessOnSignIn = false;
  velmora::Log& log = app.engine().log();
  // The callbacks hold a reference to the engine's log, which must still exist when they run. The
  // load below is issued at once and does not wait for the player's selection here.
  games.showSavedGames(
      std::string(kSavedGamesTitle), 5, false, false, [&log](const velmora::SavedGameSelection& selection) {
        log.info("saved games: {} '{}'", velmora::savedGameStatusName(selection.status), selection.name);
      });
  // The game keeps its progress in the store; a loaded saved game is only reported.
  games.loadSavedGame(std::string(kSavedGameName), [&log](const velmora::SavedGameData& data) {
    log.info("saved game '{}': {}, {} bytes", data.name, velmora::savedGameStatusName(data.status), data.data.size());
  });
}

// ---- saved game -----------------------------------------------------------------------------

void GSConfig::SaveMyDataSavedGames(velmora::App& app) {
  const velmora::PrefsStore& prefs = app.prefs();
  // A missing key counts as 1, not 0, so an empty store is saved as "1_1_1".
  const int best = prefs.getInt("bestDistance", 1);
  const int coins = prefs.getInt("totalCoins", 1);
  const int gems = prefs.getInt("totalGems", 1);
  // The order is distance, coins, gems: 5200, 340 and 12 give "5200_340_12", stored below as 11
  // bytes without a terminator.
  const std::string text = fmt::format("{}_{}_{}", best, coins, gems);

  velmora::SavedGameWrite write;
  write.name = std::string(kSavedGameName);
  write.createIfMissing = true;
  write.data.assign(text.begin(), text.end());
  write.description = fmt::format("{} Best Distance, {} Coins, {} Total Gems", best, coins, gems);
  write.conflictPolicy = velmora::SavedGameConflictPolicy::MostRecentlyModified;
  velmora::Log& log = app.engine().log();
  app.services().games.saveGame(write, [&log](velmora::SavedGameStatus status) {
    log.info("saved game '{}' written: {}", kSavedGameName, velmora::savedGameStatusName(status));
  });
}
