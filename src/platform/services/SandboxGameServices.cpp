/*
 * Plays the game services from memory: sign-in state, unlocks, scores, opened screens and saved
 * games live in members, and calls that need a player are turned down while signedIn_ is false.
 * Results are settled when the call is made and the answer follows through the service queue,
 * except that a sign-in changes signedIn_ only when its answer runs. Saved-game calls report a
 * missing player through their callback; the achievement, leaderboard and score calls have none,
 * so they log a warning.
 */
#include "platform/services/SandboxGameServices.h"

#include "platform/engine/base/Log.h"
#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceText.h"

#include <algorithm>

namespace velmora {

std::string_view savedGameStatusName(SavedGameStatus status) {
  switch (status) {
    case SavedGameStatus::Success:
      return "success";
    case SavedGameStatus::NotSignedIn:
      return "notSignedIn";
    case SavedGameStatus::NotFound:
      return "notFound";
    case SavedGameStatus::Cancelled:
      return "cancelled";
  }
  return "unknown";
}

SandboxGameServices::SandboxGameServices(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings)
    : trace_(trace),
      log_(log),
      queue_(queue),
      delay_(settings.answerDelay),
      playerName_(settings.gamesPlayerName),
      signedIn_(settings.gamesSignedInAtStart) {}

// ---- sign-in --------------------------------------------------------------------------------

void SandboxGameServices::setSignInResult(bool succeeds, std::string text) {
  signInSucceeds_ = succeeds;
  // An empty text changes only the outcome; the text last set for that outcome stays.
  if (text.empty()) return;
  if (succeeds)
    playerName_ = std::move(text);
  else
    signInFailureText_ = std::move(text);
}

void SandboxGameServices::authenticate() {
  // A joining call posts nothing, so the one answer already queued serves both callers with a
  // single event.
  if (authenticating_) {
    traceGames("call", "authenticate", "", "", "joins the sign-in in progress");
    return;
  }
  traceGames("call", "authenticate", "", "");
  authenticating_ = true;
  // The outcome is fixed here, but the text is read when the answer runs. A setSignInResult made
  // in between can therefore change the text of this answer, not whether it succeeds.
  queue_.post(delay_, [this, ok = signInSucceeds_] {
    // Cleared before the event is raised, so a handler that calls authenticate again starts a new
    // sign-in instead of joining this finished one.
    authenticating_ = false;
    if (ok) {
      signedIn_ = true;
      // The handlers get a reference, so a local copy keeps the text steady even if one of them
      // calls setSignInResult.
      const std::string text = playerName_;
      traceGames("event", "authenticationSucceeded", "", text);
      succeeded_.raise(text);
    } else {
      const std::string text = signInFailureText_;
      traceGames("event", "authenticationFailed", "", text);
      failed_.raise(text);
    }
  });
}

void SandboxGameServices::signOut() {
  if (!signedIn_) {
    traceGames("call", "signOut", "", "", "not signed in");
    return;
  }
  traceGames("call", "signOut", "", "");
  // The player is gone at once, while the event comes later from the queue: a score submitted
  // between the two is already refused.
  signedIn_ = false;
  queue_.post([this] {
    traceGames("event", "signedOut", "", "");
    signedOut_.raise();
  });
}

// ---- achievements and leaderboard ---------------------------------------------------------------

bool SandboxGameServices::refuseSignedOut(std::string_view call, std::string_view id, std::string_view value) {
  // Returns true when the call was refused. The refusal is then already traced and logged, so the
  // caller must return without tracing the call a second time.
  if (signedIn_) return false;
  traceGames("call", call, id, value, "not signed in");
  log_.warn("game services: {} refused, no player is signed in", call);
  return true;
}

void SandboxGameServices::showAchievements() {
  if (refuseSignedOut("showAchievements", "", "")) return;
  traceGames("call", "showAchievements", "", "");
  screens_.push_back("achievements");
}

void SandboxGameServices::showLeaderboard(const std::string& leaderboardId) {
  if (refuseSignedOut("showLeaderboard", leaderboardId, "")) return;
  traceGames("call", "showLeaderboard", leaderboardId, "");
  screens_.push_back("leaderboard:" + leaderboardId);
}

void SandboxGameServices::submitScore(const std::string& leaderboardId, std::int64_t score,
                                      const std::string& metadata) {
  const std::string value = std::to_string(score);
  if (!signedIn_) {
    traceGames("call", "submitScore", leaderboardId, value, "not signed in");
    log_.warn("game services: submitScore refused, no player is signed in");
    return;
  }
  // Every accepted score is kept, in order and without comparing it to earlier ones: submitting 50
  // and then 30 leaves both.
  traceGames("call", "submitScore", leaderboardId, value, metadata);
  scores_.push_back(Score{leaderboardId, score, metadata});
}

void SandboxGameServices::unlockAchievement(const std::string& achievementId, bool showCompletionNotice) {
  const char* notice = showCompletionNotice ? "true" : "false";
  if (refuseSignedOut("unlockAchievement", achievementId, notice)) return;
  // Looked up before the list changes, so the trace can tell a repeat from a first unlock. A
  // repeat is traced but not stored again, which keeps each id in the list once.
  const bool already = isUnlocked(achievementId);
  traceGames("call", "unlockAchievement", achievementId, notice, already ? "already unlocked" : "");
  if (!already) unlocked_.push_back(achievementId);
}

bool SandboxGameServices::isUnlocked(std::string_view achievementId) const {
  return std::find(unlocked_.begin(), unlocked_.end(), achievementId) != unlocked_.end();
}

// ---- saved games ------------------------------------------------------------------------------

void SandboxGameServices::showSavedGames(const std::string& title, int maxEntries, bool allowAdd, bool allowDelete,
                                         Callback<void(const SavedGameSelection&)> done) {
  // The limits only describe the list in the trace: 5 entries with adding but no deleting gives
  // "max 5, add, no delete". The number of entries is not enforced.
  const std::string options = "max " + std::to_string(maxEntries) + (allowAdd ? ", add" : ", no add") +
                              (allowDelete ? ", delete" : ", no delete");
  SavedGameSelection selection;
  if (!signedIn_) {
    traceGames("call", "showSavedGames", title, options, "not signed in");
    selection.status = SavedGameStatus::NotSignedIn;
  } else {
    traceGames("call", "showSavedGames", title, options);
    screens_.push_back("savedGames:" + title);
    // An empty choice means a new game and counts only if the list allows adding. With no choice,
    // or with "new" where adding is off, the selection keeps its default status and name.
    if (choice_ && (!choice_->empty() || allowAdd)) {
      selection.status = SavedGameStatus::Success;
      selection.name = *choice_;
    }
  }
  // The choice was copied into the selection above, so a setSavedGameChoice made during the delay
  // affects only later lists.
  queue_.post(delay_, [this, selection, done = std::move(done)] {
    traceGames("event", "savedGameSelected", selection.name, "", savedGameStatusName(selection.status));
    done(selection);
  });
}

void SandboxGameServices::loadSavedGame(const std::string& name, Callback<void(const SavedGameData&)> done) {
  SavedGameData result;
  result.name = name;
  if (!signedIn_) {
    traceGames("call", "loadSavedGame", name, "", "not signed in");
    result.status = SavedGameStatus::NotSignedIn;
  } else {
    traceGames("call", "loadSavedGame", name, "");
    // The stored bytes are copied at call time; a save to the same name during the delay does not
    // alter this answer. If the name is unknown, the result keeps its default status.
    if (const StoredGame* g = savedGame(name)) {
      result.status = SavedGameStatus::Success;
      result.data = g->data;
      result.description = g->description;
    }
  }
  queue_.post(delay_, [this, result = std::move(result), done = std::move(done)] {
    traceGames("event", "savedGameLoaded", result.name, describeBytes(result.data), savedGameStatusName(result.status));
    done(result);
  });
}

void SandboxGameServices::saveGame(const SavedGameWrite& write, Callback<void(SavedGameStatus)> done) {
  SavedGameStatus status = SavedGameStatus::Success;
  if (!signedIn_) {
    status = SavedGameStatus::NotSignedIn;
  } else if (!saved_.contains(write.name) && !write.createIfMissing) {
    // A missing name fails only when the write does not ask for creation; an existing one is
    // overwritten whatever createIfMissing says.
    status = SavedGameStatus::NotFound;
  }
  // The detail carries the description of an accepted write, or the status name of a refused one,
  // such as "notFound".
  traceGames("call", "saveGame", write.name, describeBytes(write.data),
             status == SavedGameStatus::Success ? write.description : std::string(savedGameStatusName(status)));
  // Only one copy exists here, so every conflict policy keeps the write just made.
  if (status == SavedGameStatus::Success)
    saved_[write.name] = StoredGame{write.data, write.description, write.conflictPolicy};
  // The write is already in the map by now. Only the report waits, so a load issued right after
  // this call finds the new data.
  queue_.post(delay_, [this, name = write.name, status, done = std::move(done)] {
    traceGames("event", "savedGameSaved", name, "", savedGameStatusName(status));
    done(status);
  });
}

void SandboxGameServices::seedSavedGame(const std::string& name, std::vector<std::uint8_t> data,
                                        std::string description) {
  // Works signed out as well and leaves no trace, so a test can prepare games before the sign-in.
  // A game of the same name is replaced.
  saved_[name] = StoredGame{std::move(data), std::move(description), SavedGameConflictPolicy::MostRecentlyModified};
}

// The pointer leads into the map itself: saving or seeding the same name again changes what it
// shows, while adding other names leaves it valid.
const SandboxGameServices::StoredGame* SandboxGameServices::savedGame(const std::string& name) const {
  auto it = saved_.find(name);
  return it == saved_.end() ? nullptr : &it->second;
}

void SandboxGameServices::traceGames(std::string_view field, std::string_view what, std::string_view id,
                                     std::string_view value, std::string_view detail) {
  if (!trace_.enabled()) return;
  trace_.emit("games", Json{{field, what}, {"id", id}, {"value", value}, {"detail", detail}});
}

}  // namespace velmora
