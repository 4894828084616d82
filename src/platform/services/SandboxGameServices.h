#pragma once

#include "platform/services/GameServices.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Log;
class ServiceQueue;
class Trace;
struct ServiceSettings;

// Game services in test mode. A sign-in answers after the answer delay with the result it
// is told (success with the player name by default); a second authenticate while one is
// running joins it. Accepted unlocks, scores and saved games are kept for tests to read.
class SandboxGameServices final : public GameServices {
 public:
  struct Score {
    std::string leaderboardId;
    std::int64_t score = 0;
    std::string metadata;
  };
  struct StoredGame {
    std::vector<std::uint8_t> data;
    std::string description;
    SavedGameConflictPolicy policy = SavedGameConflictPolicy::MostRecentlyModified;
  };

  SandboxGameServices(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings);

  bool isSignedIn() const override { return signedIn_; }
  void authenticate() override;
  void signOut() override;
  void showAchievements() override;
  void showLeaderboard(const std::string& leaderboardId) override;
  void submitScore(const std::string& leaderboardId, std::int64_t score, const std::string& metadata) override;
  void unlockAchievement(const std::string& achievementId, bool showCompletionNotice) override;
  void showSavedGames(const std::string& title, int maxEntries, bool allowAdd, bool allowDelete,
                      Callback<void(const SavedGameSelection&)> done) override;
  void loadSavedGame(const std::string& name, Callback<void(const SavedGameData&)> done) override;
  void saveGame(const SavedGameWrite& write, Callback<void(SavedGameStatus)> done = {}) override;
  Event<const std::string&>& authenticationSucceeded() override { return succeeded_; }
  Event<const std::string&>& authenticationFailed() override { return failed_; }
  Event<>& signedOut() override { return signedOut_; }

  // Steering. The sign-in result applies to every later sign-in; an empty text keeps the
  // default text of that outcome.
  void setSignInResult(bool succeeds, std::string text = {});
  // Signed in or out at once, without events (the player signed in before the launch).
  void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
  // What the player picks in the next saved-games lists: a saved game's name, an empty
  // name for "new", or nothing (the list is closed).
  void setSavedGameChoice(std::optional<std::string> name) { choice_ = std::move(name); }
  void seedSavedGame(const std::string& name, std::vector<std::uint8_t> data, std::string description);

  // Queries.
  bool authenticating() const { return authenticating_; }
  const std::vector<std::string>& unlockedAchievements() const { return unlocked_; }  // in unlock order, once each
  bool isUnlocked(std::string_view achievementId) const;
  const std::vector<Score>& submittedScores() const { return scores_; }
  // The screens opened: "achievements", "leaderboard:<id>", "savedGames:<title>".
  const std::vector<std::string>& screensShown() const { return screens_; }
  const StoredGame* savedGame(const std::string& name) const;

 private:
  bool refuseSignedOut(std::string_view call, std::string_view id, std::string_view value);
  void traceGames(std::string_view field, std::string_view what, std::string_view id, std::string_view value,
                  std::string_view detail = {});

  Trace& trace_;
  Log& log_;
  ServiceQueue& queue_;
  double delay_;
  std::string playerName_;
  bool signInSucceeds_ = true;
  std::string signInFailureText_ = "Sign-in cancelled.";
  bool signedIn_ = false;
  bool authenticating_ = false;
  std::optional<std::string> choice_;
  EventSource<const std::string&> succeeded_;
  EventSource<const std::string&> failed_;
  EventSource<> signedOut_;
  std::vector<std::string> unlocked_;
  std::vector<Score> scores_;
  std::vector<std::string> screens_;
  std::map<std::string, StoredGame> saved_;
};

}  // namespace velmora
