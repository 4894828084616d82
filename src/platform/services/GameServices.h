#pragma once

#include "platform/services/Callback.h"
#include "platform/services/Event.h"
#include "platform/services/SavedGameTypes.h"

#include <cstdint>
#include <string>

namespace velmora {

// The game-services plug-in: sign-in, achievements, the leaderboard and saved games.
// Sign-in is answered by the authentication events; saved-game operations by their
// completions; all on the main thread during a frame. Achievements, scores and saved
// games need a signed-in player: while signed out they are refused (saved games with
// NotSignedIn, the others with a diagnostic line).
//
// Trace: every call and every event is one `games` event
//   {"call": <operation>, "id", "value", "detail"}   operations: "authenticate", "signOut",
//       "showAchievements", "showLeaderboard", "submitScore", "unlockAchievement",
//       "showSavedGames", "loadSavedGame", "saveGame", and the plus-one button's
//       "plusOne.create", "plusOne.show", "plusOne.hide"
//   {"event": <event>, "id", "value", "detail"}      events: "authenticationSucceeded",
//       "authenticationFailed", "signedOut", "savedGameSelected", "savedGameLoaded",
//       "savedGameSaved"
// "id" is the leaderboard, achievement or saved-game name; "value" the score, the
// completion-notice flag, the saved data or the sign-in text; "detail" the metadata, the
// description, the outcome ("not signed in", a status name).
class GameServices {
 public:
  virtual ~GameServices() = default;

  virtual bool isSignedIn() const = 0;
  // Answered by authenticationSucceeded(text) or authenticationFailed(text).
  virtual void authenticate() = 0;
  // Raises signedOut when a player was signed in.
  virtual void signOut() = 0;

  virtual void showAchievements() = 0;
  virtual void showLeaderboard(const std::string& leaderboardId) = 0;
  virtual void submitScore(const std::string& leaderboardId, std::int64_t score, const std::string& metadata) = 0;
  virtual void unlockAchievement(const std::string& achievementId, bool showCompletionNotice) = 0;

  virtual void showSavedGames(const std::string& title, int maxEntries, bool allowAdd, bool allowDelete,
                              Callback<void(const SavedGameSelection&)> done) = 0;
  virtual void loadSavedGame(const std::string& name, Callback<void(const SavedGameData&)> done) = 0;
  virtual void saveGame(const SavedGameWrite& write, Callback<void(SavedGameStatus)> done = {}) = 0;

  virtual Event<const std::string&>& authenticationSucceeded() = 0;
  virtual Event<const std::string&>& authenticationFailed() = 0;
  virtual Event<>& signedOut() = 0;
};

}  // namespace velmora
