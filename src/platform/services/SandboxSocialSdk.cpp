/*
 * Stands in for a social network: requests are only recorded, in the trace and in calls_, and
 * nothing answers them by itself. A login result comes when answerLogIn is called; it goes through
 * the service queue, updates loggedIn_ and then raises the change event.
 */
#include "platform/services/SandboxSocialSdk.h"

#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceText.h"

namespace velmora {

namespace {
constexpr std::string_view kWithheld = "(withheld)";
}  // namespace

void SandboxSocialSdk::init() { record("init", ""); }

void SandboxSocialSdk::logIn(const std::vector<std::string>& permissions) {
  record("logIn", joinTexts(permissions, ","));
}

void SandboxSocialSdk::graphQuery(const std::string& query) { record("graphQuery", query); }

void SandboxSocialSdk::post(const std::string& path, const std::map<std::string, std::string>& fields) {
  std::string detail = path;
  // The map is ordered by name, so the text does not depend on insertion order: path "feed" with
  // b=2 and a=1 gives "feed a=1 b=2".
  for (const auto& [name, value] : fields) detail += " " + name + "=" + value;
  record("post", std::move(detail));
}

// The recipients are the player's friends, by their ids on the network.
void SandboxSocialSdk::appRequest(const std::string& message, const std::vector<std::string>& recipients) {
  record("appRequest", message + " to " + std::to_string(recipients.size()) + " friends " + std::string(kWithheld));
}

void SandboxSocialSdk::answerLogIn(bool loggedIn) {
  SocialLogin login{loggedIn, "", ""};
  if (loggedIn) {
    // Only successful logins take a number, so each gets a new user id and token; the first ends
    // in 1.
    ++logins_;
    login.userId = "sandbox-player-" + std::to_string(logins_);
    login.accessToken = "sandbox-token-" + std::to_string(logins_);
  }
  queue_.post([this, login = std::move(login)] {
    // Set before the event, so handlers see the new state.
    loggedIn_ = login.loggedIn;
    record("loginChanged", login.loggedIn
                               ? "logged in, user " + std::string(kWithheld) + ", token " + std::string(kWithheld)
                               : std::string("logged out"));
    loginChanged_.raise(login);
  });
}

void SandboxSocialSdk::record(std::string_view operation, std::string detail) {
  // The trace must come first, because the next line moves detail away. calls_ is filled even with
  // tracing off.
  if (trace_.enabled()) trace_.emit("social", Json{{"call", operation}, {"detail", detail}});
  calls_.push_back(Call{std::string(operation), std::move(detail)});
}

}  // namespace velmora
